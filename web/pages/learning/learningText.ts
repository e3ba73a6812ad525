// Texts and number rules shared by the organisation metrics and loop network pages.
import { FIGURE_UNAVAILABLE } from '../../frame/LoadFailedLine';
import type { User } from '../../state/types';
import { labelText } from './learningFormat';

export const clamp = (value: number, low: number, high: number): number =>
  Math.min(high, Math.max(low, value));

/** A figure the platform sent, or 0 when it sent none (or something that is not a number). */
export const figureOr0 = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;

/** A figure as it is shown: the number, or "—" when there is none to show. */
export const figureText = (value: number | undefined): number | string => value ?? FIGURE_UNAVAILABLE;

/** A rate (0..1) as a whole percentage with "%"; a missing rate reads "—". */
export function percentText(rate: unknown): string {
  if (typeof rate !== 'number' || !Number.isFinite(rate)) return FIGURE_UNAVAILABLE;
  return `${Math.round(rate * 100)}%`;
}

/** The short name of the user's enterprise, else its full name, else "本企业". */
export function enterpriseLabel(user: User | null | undefined): string {
  return labelText(user?.enterprise?.short || user?.enterprise?.name || '本企业');
}
