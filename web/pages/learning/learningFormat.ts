// Small display rules shared by the learning pages: the enterprise's name, shares, dates, and how
// much of a platform text is drawn.
import { cutText } from '../../lib/cutText';
import { zhDateText, zhDateTimeText } from '../../lib/zhTime';
import type { User } from '../../state/types';

/** One-line texts (names, sources, labels, badges) are drawn at most this long. */
export const LABEL_LIMIT = 80;
/** Paragraphs of a card or row: long enough for any real sentence, short enough to keep the row in view. */
export const PARAGRAPH_LIMIT = 400;
/** Passages of a document (chunks and recalled hits). */
export const PASSAGE_LIMIT = 1000;

export const labelText = (text: string): string => cutText(text, LABEL_LIMIT);
export const paragraphText = (text: string): string => cutText(text, PARAGRAPH_LIMIT);
export const passageText = (text: string): string => cutText(text, PASSAGE_LIMIT);

/** The short name of the user's enterprise, or "本企业" when there is none. */
export const enterpriseShort = (user: User | null | undefined): string =>
  labelText(user?.enterprise?.short || '本企业');

/** A share from 0 to 1 as a whole per cent, e.g. 0.834 -> 83. */
export const percentOf = (share: number): number => Math.round(share * 100);

/** A calendar date, optionally with a time of day and a zone, as ISO 8601 writes it. */
const DATE_TIME_TEXT = /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?(?:Z|[+-]\d{2}:?\d{2})?$/;

/**
 * The point in time a platform date-time text names, or null for a text that is none: only a
 * date as ISO 8601 writes it counts, so that "42" is not the year 2042 and "1772845260abc" no time.
 */
export function dateOfText(text: string): Date | null {
  if (!DATE_TIME_TEXT.test(text)) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

function zhTime(text: string, format: (date: Date) => string): string {
  const date = dateOfText(text);
  return date ? format(date) : labelText(text);
}

/** A platform date-time as a zh-CN local date, e.g. "2026/3/7"; a text that is no date passes unchanged. */
export const zhDate = (text: string): string => zhTime(text, zhDateText);

/** A platform date-time as a zh-CN local date and time on a 24-hour clock. */
export const zhDateTime = (text: string): string => zhTime(text, zhDateTimeText);
