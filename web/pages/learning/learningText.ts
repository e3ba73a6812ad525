// Texts and number rules shared by the organisation metrics and loop network pages.
import { FIGURE_UNAVAILABLE } from '../../kit/LoadFailedLine';
import type { User } from '../../state/types';
import { labelText } from './learningFormat';

/** A rate (0..1) as a whole percentage with "%"; a missing rate reads "—". */
export function percentText(rate: unknown): string {
  if (typeof rate !== 'number' || !Number.isFinite(rate)) return FIGURE_UNAVAILABLE;
  return `${Math.round(rate * 100)}%`;
}

/** The short name of the user's enterprise, else its full name, else "本企业". */
export function enterpriseLabel(user: User | null | undefined): string {
  return labelText(user?.enterprise?.short || user?.enterprise?.name || '本企业');
}
