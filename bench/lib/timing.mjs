// Timings taken inside the page, free of the round trips of the driver.

/**
 * Clicks the `selector` element whose text contains `text`. Answers {ms, allMs, longestTaskMs}: the
 * time until `count` elements match `rows` (a screenful) and a frame has been drawn, the time until
 * all `total` rows are in place, and the longest task from the click until then.
 */
export const timeClickToRows = (page, target) =>
  page.evaluate(async ({ selector, text, rows, count, total = count }) => {
    let longestTaskMs = 0;
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
    });
    observer.observe({ type: 'longtask' });
    const drawn = (n) =>
      new Promise((resolve) => {
        const check = () =>
          document.querySelectorAll(rows).length >= n
            ? requestAnimationFrame(() => setTimeout(resolve, 0))
            : requestAnimationFrame(check);
        check();
      });
    const start = performance.now();
    [...document.querySelectorAll(selector)].find((el) => el.textContent.includes(text)).click();
    await drawn(count);
    const ms = performance.now() - start;
    await drawn(total);
    const allMs = performance.now() - start;
    await new Promise((resolve) => setTimeout(resolve, 0));
    observer.takeRecords().forEach((entry) => (longestTaskMs = Math.max(longestTaskMs, entry.duration)));
    observer.disconnect();
    return { ms, allMs, longestTaskMs };
  }, target);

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
