// Platform texts on the board sit in rows, chips and a narrow chat beside controls: each is cut
// before it is drawn, to one line's worth for a name (`nameText`) and a few lines for a paragraph, so that no row
// outgrows the window and no control leaves view.
import { cutText } from '../../lib/cutText';

export const PARAGRAPH_LIMIT = 300;

/** An action, detail, prompt or message: wraps over a few lines at most. */
export const paragraphText = (text: string): string => cutText(text, PARAGRAPH_LIMIT);
