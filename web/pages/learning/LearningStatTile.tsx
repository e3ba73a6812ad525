// One statistic tile: an icon in a box of its colour, a large number and a dim caption.
import type { ReactNode } from 'react';
import { Icons, type IconName } from '../../kit/Icons';

export interface StatTileProps {
  icon: IconName;
  label: string;
  value: ReactNode;
  colour: string;
}

/** `family` is the class prefix of the page ("kn" or "mc"). */
export function LearningStatTile({ family, icon, label, value, colour }: StatTileProps & { family: string }) {
  const Icon = Icons[icon];
  return (
    <div className={`${family}-stat glass`}>
      <div className={`${family}-stat-icon`} style={{ color: colour, background: `${colour}1f` }}>
        <Icon size={20} />
      </div>
      <div>
        <div className={`${family}-stat-value`}>{value}</div>
        <div className={`${family}-stat-label`}>{label}</div>
      </div>
    </div>
  );
}
