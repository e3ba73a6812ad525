// The one line that says a load failed, beside the empty state a failed load leaves behind, so that
// "nothing here" and "nothing could be read" never look the same.
export const LOAD_FAILED_TEXT = '加载失败，请稍后重试';

/** Said in place of an empty state while the first answer of its list is on its way. */
export const STILL_LOADING_TEXT = '加载中…';

/** A figure whose load failed: shown in place of the number, never as 0. */
export const FIGURE_UNAVAILABLE = '—';

/** A figure as it is shown: the number, or "—" when there is none to show (unknown, never 0). */
export const figureText = (value: number | string | undefined): number | string =>
  value ?? FIGURE_UNAVAILABLE;

export function LoadFailedLine({ failed }: { failed: boolean }) {
  if (!failed) return null;
  return (
    <p className="load-failed-line" role="alert">
      {LOAD_FAILED_TEXT}
    </p>
  );
}
