// Timings taken inside the page, free of the round trips of the driver.
import { WAIT_MS, withDeadline } from './deadline.mjs';

/**
 * Runs `act` in the page (a function body given as text, run with `arg`) and answers {ms,
 * longestTaskMs, start}: the time until `ready()` holds and a frame has been drawn, the longest task
 * meanwhile, and the page's clock when it began. When `ready()` does not hold within `WAIT_MS`, fails
 * naming `what` it waited for and, from `seen()`, what the page shows instead.
 */
const timeUntil = (page, { what, ...target }) =>
  withDeadline(
    page.evaluate(
      async ({ act, ready, seen, arg, what, limitMs }) => {
        let longestTaskMs = 0;
        const observer = new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
        });
        observer.observe({ type: 'longtask' });
        const isReady = new Function('arg', ready);
        const start = performance.now();
        try {
          new Function('arg', act)(arg);
          // Frames decide when the page is ready; the deadline is a timer of its own, since a page that
          // draws no frames would otherwise never be looked at again.
          await new Promise((resolve, reject) => {
            const fail = (failure) => {
              clearTimeout(deadline);
              check = () => {};
              reject(failure);
            };
            const deadline = setTimeout(() => {
              let shown = '';
              try {
                if (seen) shown = ` (${new Function('arg', seen)(arg)})`;
              } finally {
                fail(new Error(`gave up after ${limitMs / 1000} s waiting for ${what}${shown}`));
              }
            }, limitMs);
            // Run in a frame's animation callback, a check that finds the page ready is followed by
            // that frame's drawing, so a timer set there fires once it is drawn; the first check runs
            // outside any frame, and waits for the next one.
            let check = (inFrame) => {
              try {
                if (!isReady(arg)) return requestAnimationFrame(() => check(true));
              } catch (failure) {
                return fail(failure);
              }
              clearTimeout(deadline);
              if (inFrame) setTimeout(resolve, 0);
              else requestAnimationFrame(() => setTimeout(resolve, 0));
            };
            check(false);
          });
        } catch (failure) {
          observer.disconnect();
          throw failure;
        }
        const ms = performance.now() - start;
        await new Promise((resolve) => setTimeout(resolve, 0));
        observer.takeRecords().forEach((entry) => (longestTaskMs = Math.max(longestTaskMs, entry.duration)));
        observer.disconnect();
        return { ms, longestTaskMs, start };
      },
      { ...target, what, limitMs: WAIT_MS },
    ),
    // The page's own deadline comes first; this one holds when the page cannot answer at all.
    `the page to answer while waiting for ${what}`,
    WAIT_MS + 10_000,
  );

/** Clicks the `selector` element whose text contains `text` in the page; fails when there is none. */
const CLICK = `const target = [...document.querySelectorAll(arg.selector)].find((el) => el.textContent.includes(arg.text));
  if (!target) throw new Error('no ' + arg.selector + ' element containing "' + arg.text + '" to click');
  target.click();`;

/** Clicks the `selector` element whose text contains `text` in the page, without timing it. */
export const clickByText = (page, selector, text) =>
  page.evaluate(({ act, arg }) => new Function('arg', act)(arg), { act: CLICK, arg: { selector, text } });

/**
 * Clicks the `selector` element whose text contains `text`, and times it until `count` elements
 * match `rows` (a screenful) and a frame has been drawn.
 */
export const timeClickToRows = (page, { selector, text, rows, count }) =>
  timeUntil(page, {
    what: `${count} "${rows}" after a click on "${text}"`,
    arg: { selector, text, rows, count },
    act: CLICK,
    ready: 'return document.querySelectorAll(arg.rows).length >= arg.count;',
    seen: `return document.querySelectorAll(arg.rows).length + ' in the page';`,
  });

/**
 * Scrolls the `scroller` element to its end, and times it until a `rows` element containing
 * `lastText` is drawn.
 */
export const timeScrollToEnd = (page, { scroller, rows, lastText }) =>
  timeUntil(page, {
    what: `a "${rows}" containing "${lastText}" at the end of "${scroller}"`,
    arg: { scroller, rows, lastText },
    act: 'const el = document.querySelector(arg.scroller); el.scrollTop = el.scrollHeight;',
    ready: `const el = document.querySelector(arg.scroller);
      if (el.scrollTop + el.clientHeight < el.scrollHeight - 1) el.scrollTop = el.scrollHeight;
      return [...document.querySelectorAll(arg.rows)].some((row) => row.textContent.includes(arg.lastText));`,
    seen: `const last = [...document.querySelectorAll(arg.rows)].at(-1);
      return 'the last one drawn: ' + (last ? JSON.stringify(last.textContent.slice(0, 80)) : 'none');`,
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

/** The latest of `times` (clocks at which an answer to `path` arrived); fails when there is none. */
function latestArrival(times, path) {
  if (times.length === 0) throw new Error(`no answer to a request for ${path} arrived in the page`);
  return Math.max(...times);
}

/** The page's clock when the answer of the last request to a URL ending in `path` had arrived. */
export const answerArrived = async (page, path) =>
  latestArrival(
    await withDeadline(
      page.evaluate(
        (path) =>
          performance
            .getEntriesByType('resource')
            .filter((entry) => new URL(entry.name).pathname.endsWith(path))
            .map((entry) => entry.responseEnd),
        path,
      ),
      `the page's timings of ${path}`,
    ),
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
      withDeadline(
        worker.evaluate(
          (path) =>
            performance
              .getEntriesByType('resource')
              .filter((entry) => new URL(entry.name).pathname.endsWith(path))
              .map((entry) => performance.timeOrigin + entry.responseEnd),
          path,
        ),
        `the timings of ${path} in the worker ${worker.url().slice(0, 60)}`,
      ),
    ),
  );
  return latestArrival(arrivals.flat(), path) - pageOrigin;
}

/**
 * From now on the page records when each message of a worker it starts arrives, before any handler
 * of the page reads it: for a request worker, when an answer's text has reached the page.
 */
export const recordWorkerMessages = (page) =>
  page.evaluate(() => {
    window.__workerMessages = [];
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', () => window.__workerMessages.push(performance.now()));
      }
    };
  });

const workerMessageArrivals = (page) =>
  withDeadline(
    page.evaluate(() => window.__workerMessages),
    'the arrivals of worker messages in the page',
  );

/** The page's clock when the first worker message after `time` arrived (see `recordWorkerMessages`). */
export async function workerMessageAfter(page, time) {
  const arrival = (await workerMessageArrivals(page)).find((at) => at >= time);
  if (arrival === undefined) throw new Error('no worker message arrived in the page after the answer');
  return arrival;
}

/**
 * The page's clock when the last worker message before `time` arrived (see `recordWorkerMessages`):
 * for a page drawn at `time` from a request worker's answer, when that answer reached the page.
 */
export async function workerMessageBefore(page, time) {
  const arrival = (await workerMessageArrivals(page)).findLast((at) => at <= time);
  if (arrival === undefined) throw new Error('no worker message arrived in the page before it was drawn');
  return arrival;
}
