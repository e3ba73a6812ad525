import { clamp } from '../../lib/clamp';
/** A download share bounded to 0..100. */
export const boundProgress = (percent: number): number => clamp(percent, 0, 100);

/** The progress as the badge and the install button append it: " 42%", or "…" when unknown. */
export function progressSuffix(progress: number | null): string {
  return progress === null ? '…' : ` ${boundProgress(progress)}%`;
}
