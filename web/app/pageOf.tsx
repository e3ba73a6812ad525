import type { ComponentType } from 'react';

/** Every page made by `pageOf`, for fetching their code ahead of their first visits. */
const everyPage: { fetchCode: () => Promise<void> }[] = [];

/** Fetches the code of every page not fetched yet; a failure stays with its page. */
export function fetchEveryPageCode(): void {
  for (const page of everyPage) void page.fetchCode();
}

/**
 * A page whose code is loaded when it is first needed: the first script holds the frame, not every
 * page. The shell serves each file from its own table, so a page's file costs no network.
 *
 * Once its code is in, the page is drawn in the same pass as the choice that shows it; only while
 * the code is still on its way does it wait under the frame's Suspense. (React's `lazy` suspends at
 * a page's first drawing even when its code was fetched long before, which left the content area
 * empty for a moment at every first visit.) A load that failed stays failed, as the browser keeps
 * a module that failed to load, and reaches the frame's failure panel.
 */
export function pageOf<Props extends object>(load: () => Promise<ComponentType<Props>>) {
  let code: ComponentType<Props> | undefined;
  let failure: { error: unknown } | undefined;
  let loading: Promise<void> | undefined;
  const fetchCode = () =>
    (loading ??= load().then(
      (page) => {
        code = page;
      },
      (error: unknown) => {
        failure = { error };
      },
    ));
  function Page(props: Props) {
    if (failure) throw failure.error;
    // Suspense shows the page once the thrown promise settles.
    if (!code) throw fetchCode();
    const Code = code;
    return <Code {...props} />;
  }
  everyPage.push({ fetchCode });
  return Object.assign(Page, { fetchCode });
}
