// A platform text kept on one line: cut with an ellipsis where its box ends, and shown whole (up to
// the display limit) as its tooltip.
import type { CSSProperties } from 'react';
import { cutText } from '../lib/cutText';

interface OneLineProps {
  text: string;
  className?: string;
  style?: CSSProperties;
  /** The element: a span, bold (`b`, `strong`, as a name at the head of a row), a block, or code type. */
  as?: 'span' | 'b' | 'strong' | 'div' | 'code';
  /** At most this many characters are drawn; the tooltip keeps the display limit. */
  limit?: number;
  /** Drawn, and the tooltip, when the text is empty. */
  placeholder?: string;
}

export function OneLine({ text, className, style, as: Tag = 'span', limit, placeholder = '' }: OneLineProps) {
  const whole = cutText(text) || placeholder;
  return (
    <Tag className={className ? `${className} cut` : 'cut'} style={style} title={whole}>
      {limit === undefined ? whole : cutText(whole, limit)}
    </Tag>
  );
}
