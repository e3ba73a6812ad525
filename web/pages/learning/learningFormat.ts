// Small display rules shared by the knowledge base and the memory center.
import { zhDateText, zhDateTimeText } from '../../lib/zhTime';
import type { User } from '../../state/types';

/** The short name of the user's enterprise, or "本企业" when there is none. */
export const enterpriseShort = (user: User | null | undefined): string => user?.enterprise?.short || '本企业';

/** A share from 0 to 1 as a whole per cent, e.g. 0.834 -> 83. */
export const percentOf = (share: number): number => Math.round(share * 100);

function zhTime(text: string, format: (date: Date) => string): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : format(date);
}

/** A platform date-time as a zh-CN local date, e.g. "2026/3/7"; a text that is no date passes unchanged. */
export const zhDate = (text: string): string => zhTime(text, zhDateText);

/** A platform date-time as a zh-CN local date and time on a 24-hour clock. */
export const zhDateTime = (text: string): string => zhTime(text, zhDateTimeText);
