// The one rule for ids that come from the platform (sessions, projects, records, users). An id is
// kept as the platform's text and sent back unchanged in paths and bodies, so it is read once,
// where it enters, and a value that cannot serve as one is refused there: nothing unusable is
// stored or sent.
import { scalarText } from './readers';

/** The most UTF-16 code units of one id: far above any real id, far below a page of markup. */
export const ID_LIMIT = 256;

// Letters, marks, digits, punctuation and symbols of any script: no white space or separator,
// no control or format character, no unpaired surrogate, and no markup bracket.
const ID_CHARACTERS = /^[\p{L}\p{M}\p{N}\p{P}\p{S}]+$/u;
const MARKUP = /[<>]/;

/** Whether the text can serve as an id: 1 to `ID_LIMIT` printable characters as above. */
export const isPlatformId = (text: string): boolean =>
  text.length > 0 && text.length <= ID_LIMIT && ID_CHARACTERS.test(text) && !MARKUP.test(text);

/**
 * An id from the platform as its text: a text, without the white space around it (which every use
 * of an id drops), when `isPlatformId` accepts it; a whole number within ±2^53 in decimals, since
 * beyond that a number has already lost digits and would name another record. Anything else (an
 * object, "[object Object]", a text with spaces or line breaks inside, 100,000 characters of
 * markup, a fraction, a flag) gives the empty text, as an absent id does.
 */
export function idOf(value: unknown): string {
  if (typeof value === 'number') return Number.isSafeInteger(value) ? String(value) : '';
  const text = typeof value === 'string' ? value.trim() : '';
  return isPlatformId(text) ? text : '';
}

/** As `idOf`, but null where that gives the empty text: for ids the platform may leave out. */
export const optionalIdOf = (value: unknown): string | null => idOf(value) || null;

/**
 * An id kept in our own stored records, read as `idOf`, where 0 and false stand for none, as they
 * did when those records were written.
 */
export const storedIdOf = (value: unknown): string => idOf(scalarText(value));
