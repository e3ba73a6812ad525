// Small display rules shared by the learning pages: the enterprise's name, shares, dates, and how
// much of a platform text is drawn.
import { cutText } from '../../lib/cutText';
import { timeText, type PlatformTime } from '../../lib/readers';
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

type Time = PlatformTime | undefined;

/** A platform time as a zh-CN local date, e.g. "2026/3/7"; a text that is no date passes unchanged. */
export const zhDate = (time: Time): string => labelText(timeText(time, zhDateText));

/** A platform time as a zh-CN local date and time on a 24-hour clock. */
export const zhDateTime = (time: Time): string => labelText(timeText(time, zhDateTimeText));
