// Platform texts inside the workbench's rows and message lines sit beside or above controls: each is
// cut to a few lines before it is drawn, so that no row outgrows the window and no control leaves view.
import { cutText } from '../../lib/cutText';

const NAME_LIMIT = 120;
const MESSAGE_LIMIT = 200;
const TOAST_LIMIT = 80;

/** A name, key or address in a row: its whole text belongs in the element's title. */
export const nameText = (text: string): string => cutText(text, NAME_LIMIT);

/** A reason, error or note in a message line. */
export const messageText = (text: string): string => cutText(text, MESSAGE_LIMIT);

/** A toast: one line across the page, whatever platform text it carries. */
export const toastText = (text: string): string => cutText(text, TOAST_LIMIT);
