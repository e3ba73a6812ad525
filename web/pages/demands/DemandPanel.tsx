import type { ReactNode } from 'react';
import { Icons, type IconName } from '../../kit/Icons';
import { panelStyle } from '../../kit/panelStyle';

interface DemandPanelProps {
  testId: string;
  icon?: IconName;
  heading: ReactNode;
  hint?: ReactNode;
  children: ReactNode;
}

/** A panel of the demand pages: the kit's glass card with a heading and a dimmed hint. */
export function DemandPanel({ testId, icon, heading, hint, children }: DemandPanelProps) {
  const Icon = icon && Icons[icon];
  return (
    <section className="glass" data-testid={testId} style={panelStyle}>
      <h3 style={{ display: 'flex', alignItems: 'center', gap: 8, margin: '0 0 6px' }}>
        {Icon && <Icon size={18} />} {heading}
      </h3>
      {hint && (
        <p className="dim" style={{ fontSize: 13, margin: '0 0 12px' }}>
          {hint}
        </p>
      )}
      {children}
    </section>
  );
}
