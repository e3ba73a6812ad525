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

/** From now on the page records, per key pressed, the time from the key to the next drawn frame. */
export const recordKeyLatencies = (page) =>
  page.evaluate(() => {
    window.__keyLatencies = [];
    document.addEventListener(
      'keydown',
      () => {
        const start = performance.now();
        requestAnimationFrame(() =>
          setTimeout(() => window.__keyLatencies.push(performance.now() - start), 0),
        );
      },
      true,
    );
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
 * The script time of one input event in `field` (a locator of an input or text area): the page's
 * handling of the event with React's render and commit, without the frame drawn after it, which a
 * loaded machine makes noisy. Twenty characters are appended one event at a time; answers the mean.
 */
export const inputEventScriptMs = (field) =>
  field.evaluate((element) => {
    const prototype = Object.getPrototypeOf(element);
    const setValue = Object.getOwnPropertyDescriptor(prototype, 'value').set;
    const events = 20;
    const start = performance.now();
    for (let i = 0; i < events; i += 1) {
      setValue.call(element, `${element.value}a`);
      element.dispatchEvent(new Event('input', { bubbles: true }));
    }
    return (performance.now() - start) / events;
  });
