import type { CSSProperties } from 'react';

interface OneLineProps {
  text: string;
  className?: string;
  style?: CSSProperties;
  /** Bold, as a name at the head of a row. */
  strong?: boolean;
}

/** A text kept on one line and cut with an ellipsis; the whole text shows on hover. */
export function OneLine({ text, className = '', style, strong = false }: OneLineProps) {
  const Tag = strong ? 'strong' : 'span';
  return (
    <Tag className={`${className} cut`.trim()} title={text} style={style}>
      {text}
    </Tag>
  );
}
