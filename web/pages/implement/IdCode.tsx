import type { CSSProperties } from 'react';
import { cutText } from '../../lib/cutText';

/** An id or key in code type on one line, cut with an ellipsis; "—" when there is none. */
export function IdCode({ text, style }: { text: string; style?: CSSProperties }) {
  const shown = cutText(text) || '—';
  return (
    <code className="cut" title={shown} style={style}>
      {shown}
    </code>
  );
}
