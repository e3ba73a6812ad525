// Timings taken inside the page, free of the round trips of the driver.

/**
 * Runs `act` in the page (a function body given as text, run with `arg`) and answers {ms,
 * longestTaskMs, start}: the time until `ready()` holds and a frame has been drawn, the longest task
 * meanwhile, and the page's clock when it began.
 */
const timeUntil = (page, target) =>
  page.evaluate(async ({ act, ready, arg }) => {
    let longestTaskMs = 0;
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
    });
    observer.observe({ type: 'longtask' });
    const isReady = new Function('arg', ready);
    const start = performance.now();
    new Function('arg', act)(arg);
    await new Promise((resolve) => {
      const check = () =>
        isReady(arg) ? requestAnimationFrame(() => setTimeout(resolve, 0)) : requestAnimationFrame(check);
      check();
    });
    const ms = performance.now() - start;
    await new Promise((resolve) => setTimeout(resolve, 0));
    observer.takeRecords().forEach((entry) => (longestTaskMs = Math.max(longestTaskMs, entry.duration)));
    observer.disconnect();
    return { ms, longestTaskMs, start };
  }, target);

/**
 * Clicks the `selector` element whose text contains `text`, and times it until `count` elements
 * match `rows` (a screenful) and a frame has been drawn.
 */
export const timeClickToRows = (page, { selector, text, rows, count }) =>
  timeUntil(page, {
    arg: { selector, text, rows, count },
    act: '[...document.querySelectorAll(arg.selector)].find((el) => el.textContent.includes(arg.text)).click();',
    ready: 'return document.querySelectorAll(arg.rows).length >= arg.count;',
  });

/**
 * Scrolls the `scroller` element to its end, and times it until a `rows` element containing
 * `lastText` is drawn.
 */
export const timeScrollToEnd = (page, { scroller, rows, lastText }) =>
  timeUntil(page, {
    arg: { scroller, rows, lastText },
    act: 'const el = document.querySelector(arg.scroller); el.scrollTop = el.scrollHeight;',
    ready: `const el = document.querySelector(arg.scroller);
      if (el.scrollTop + el.clientHeight < el.scrollHeight - 1) el.scrollTop = el.scrollHeight;
      return [...document.querySelectorAll(arg.rows)].some((row) => row.textContent.includes(arg.lastText));`,
  });

/**
 * From now on the page records, per character typed, the time from its key to the next drawn frame.
 * Text put in as an input method does (Chinese text, which arrives without key events) counts from
 * its `beforeinput`, so that every character is a sample, not only those typed on keys.
 */
export const recordKeyLatencies = (page) =>
  page.evaluate(() => {
    window.__keyLatencies = [];
    const sample = () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.__keyLatencies.push(performance.now() - start), 0));
    };
    let keyDown = false;
    const listen = (type, listener) => document.addEventListener(type, listener, true);
    listen('keydown', () => {
      keyDown = true;
      sample();
    });
    listen('beforeinput', () => {
      if (!keyDown) sample();
    });
    listen('keyup', () => (keyDown = false));
  });

export const keyLatencies = (page) => page.evaluate(() => window.__keyLatencies);

/** The page's clock when the answer of the last request to a URL ending in `path` had arrived. */
export const answerArrived = (page, path) =>
  page.evaluate(
    (path) =>
      performance
        .getEntriesByType('resource')
        .filter((entry) => new URL(entry.name).pathname.endsWith(path))
        .at(-1).responseEnd,
    path,
  );

/**
 * As `answerArrived`, for a request the page's request worker made: the worker's clock is turned
 * into the page's, so that the figure can be set against the page's own timings.
 */
export async function answerArrivedInWorker(page, path) {
  const pageOrigin = await page.evaluate(() => performance.timeOrigin);
  const arrivals = await Promise.all(
    page.workers().map((worker) =>
      worker.evaluate(
        (path) =>
          performance
            .getEntriesByType('resource')
            .filter((entry) => new URL(entry.name).pathname.endsWith(path))
            .map((entry) => performance.timeOrigin + entry.responseEnd),
        path,
      ),
    ),
  );
  return Math.max(...arrivals.flat()) - pageOrigin;
}
