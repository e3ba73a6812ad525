import type { ReactNode } from 'react';
import { Icons, type IconName } from '../../kit/Icons';

/** The heading of the feedback and changelog pages: icon and title over a dim line. */
export function FeedbackHeading({
  icon,
  title,
  children,
}: {
  icon: IconName;
  title: string;
  children: ReactNode;
}) {
  const Icon = Icons[icon];
  return (
    <>
      <h2 style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '0 0 4px' }}>
        <Icon size={22} />
        {title}
      </h2>
      <div className="dim" style={{ fontSize: 13 }}>
        {children}
      </div>
    </>
  );
}
