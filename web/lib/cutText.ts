// Platform texts can be of any length; what is drawn of one is cut once, here.

/** The most characters of one platform text that are ever drawn. */
export const DISPLAY_LIMIT = 2000;

/** The text cut to `limit` characters (whole code points) with an ellipsis; a shorter one as it is. */
export function cutText(text: string, limit = DISPLAY_LIMIT): string {
  if (text.length <= limit) return text;
  // a code point is one or two units: only the first 2 × limit + 1 units can decide the cut
  const points = Array.from(text.slice(0, limit * 2 + 1));
  return points.length <= limit ? text : `${points.slice(0, limit).join('')}…`;
}

/** The most characters of a name, key, id or label drawn on one line. */
export const NAME_LIMIT = 120;

/** A name, key, id or label drawn on one line: its whole drawn text belongs in the element's title. */
export const nameText = (text: string): string => cutText(text, NAME_LIMIT);
