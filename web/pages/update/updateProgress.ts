/** A download share bounded to 0..100. */
export function boundProgress(percent: number): number {
  return Math.min(100, Math.max(0, percent));
}

/** The progress as the badge and the install button append it: " 42%", or "…" when unknown. */
export function progressSuffix(progress: number | null): string {
  return progress === null ? '…' : ` ${boundProgress(progress)}%`;
}
