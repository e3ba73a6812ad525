import type { ReactNode } from 'react';
import { Icons, type IconName } from '../../frame/Icons';

/** One of the governance page's panels: icon and title, description, content; its texts wrap anywhere. */
export function GovernancePanel({
  testId,
  icon,
  title,
  description,
  children,
}: {
  testId: string;
  icon: IconName;
  title: string;
  description: string;
  children: ReactNode;
}) {
  const Icon = Icons[icon];
  return (
    <section
      className="glass wrap-any"
      data-testid={testId}
      style={{ padding: 18, borderRadius: 'var(--r-lg)', marginBottom: 16 }}
    >
      <h3 style={{ display: 'flex', alignItems: 'center', gap: 8, margin: '0 0 4px', fontSize: 15 }}>
        <Icon size={17} /> {title}
      </h3>
      <p className="dim" style={{ margin: '0 0 12px', fontSize: 13 }}>
        {description}
      </p>
      {children}
    </section>
  );
}

/** A small dim label, cut to one line, over a large value. */
export function GovernanceTile({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div
      style={{
        flex: 1,
        minWidth: 140,
        maxWidth: '100%',
        padding: 12,
        borderRadius: 'var(--r-md)',
        background: 'var(--panel)',
      }}
    >
      <div className="dim cut" title={label} style={{ fontSize: 12 }}>
        {label}
      </div>
      <div style={{ fontSize: 20, fontWeight: 700 }}>{children}</div>
    </div>
  );
}

export const tileRowStyle = { display: 'flex', flexWrap: 'wrap' as const, gap: 12, marginBottom: 12 };
