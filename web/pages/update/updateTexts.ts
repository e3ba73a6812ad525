// The update host's texts as the badge and the notice show them: a version is a few characters and
// notes a few lines, so a longer one is cut once here.
import { cutText } from '../../lib/cutText';

const VERSION_LIMIT = 32;

export const shownVersion = (version: string): string => cutText(version, VERSION_LIMIT);

export const shownNotes = (notes: string): string => cutText(notes);
