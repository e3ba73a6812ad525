// Platform texts on the board sit in rows, chips and a narrow chat beside controls: each is cut
// before it is drawn, to one line's worth for a name and a few lines for a paragraph, so that no row
// outgrows the window and no control leaves view.
import { cutText } from '../../lib/cutText';

export const NAME_LIMIT = 120;
export const PARAGRAPH_LIMIT = 300;

/** A name, key, id or label: drawn on one line, its whole drawn text in the element's title. */
export const nameText = (text: string): string => cutText(text, NAME_LIMIT);

/** An action, detail, prompt or message: wraps over a few lines at most. */
export const paragraphText = (text: string): string => cutText(text, PARAGRAPH_LIMIT);
