// The workbench's message lines sit above the controls of their card and may carry a platform text
// (a reason, an error): cut to a few lines, so that the controls below stay in view.
import { cutText } from '../../lib/cutText';

const MESSAGE_LIMIT = 200;

export const messageText = (text: string): string => cutText(text, MESSAGE_LIMIT);
