// The title line of a learning page's panel: icon, title, an optional dim note and extras (badges).
import type { ReactNode } from 'react';
import { Icons, type IconName } from '../../kit/Icons';

export function PanelTitle(props: {
  className: string;
  icon: IconName;
  size: number;
  text: string;
  note?: string;
  children?: ReactNode;
}) {
  const Icon = Icons[props.icon];
  return (
    <div className={props.className}>
      <Icon size={props.size} /> {props.text}
      {props.note && <span className="dim">{props.note}</span>}
      {props.children}
    </div>
  );
}
