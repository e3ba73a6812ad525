// A platform text kept on one line: cut short before it is drawn, cut with an ellipsis where its box
// ends, and shown whole (up to the display limit) as the tooltip.
import type { CSSProperties } from 'react';
import { cutText } from '../../lib/cutText';
import { labelText } from './learningFormat';

export function OneLine({
  text,
  className,
  as: Tag = 'span',
  style,
}: {
  text: string;
  className?: string;
  as?: 'span' | 'b' | 'div';
  style?: CSSProperties;
}) {
  return (
    <Tag className={className ? `${className} cut` : 'cut'} style={style} title={cutText(text)}>
      {labelText(text)}
    </Tag>
  );
}
