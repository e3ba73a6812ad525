// The live execution board under a stream of events: main-thread time and React commits per event
// and frames per second, at 50 and 500 events a second after 10,000 events, with the board's lists
// full (200 activities, 100 messages) beside a small board after a few events. The board and the
// task list answer as a live platform does: every event changes what the next reload gets. Then
// bursts at 20 and 500 events a second with the lists answered at once and after 100 ms: how long
// the trail and the task board go without a new answer drawn, and how long after the burst's last
// event the trail shows it.
import { openLiveBoard } from './lib/boardStream.mjs';
import { drawnAnswers, longestWait, pageNow, watchDrawnAnswers } from './lib/drawnAnswers.mjs';
import { runTwinBench } from './lib/twinBench.mjs';

const SIZES = {
  large: { preload: 10_000, activity: 200, messages: 100, agents: 12, assignments: 30, tasks: 40 },
  small: { preload: 20, activity: 5, messages: 5, agents: 3, assignments: 2, tasks: 4 },
};
const RATES = [
  { perSecond: 50, seconds: 4 },
  { perSecond: 500, seconds: 2 },
];
const BURST_SECONDS = 8;
const BURST_RATES = [20, 500];
const ANSWER_DELAYS_MS = [0, 100];

/** Frames drawn per second while `send` streams, over all of it and in its first second. */
async function framesPerSecond(page, send, perSecond) {
  await page.evaluate(() => {
    window.__frameTimes = [];
    const tick = (at) => {
      window.__frameTimes.push(at);
      window.__frameCounter = requestAnimationFrame(tick);
    };
    window.__frameCounter = requestAnimationFrame(tick);
  });
  const pageStart = await page.evaluate(() => performance.now());
  const wallMs = await send();
  const frameTimes = await page.evaluate(() => {
    cancelAnimationFrame(window.__frameCounter);
    return window.__frameTimes;
  });
  const drawn = frameTimes.filter((at) => at >= pageStart);
  return {
    [`fps${perSecond}`]: (drawn.length * 1000) / wallMs,
    [`fpsFirst${perSecond}`]: drawn.filter((at) => at < pageStart + 1000).length,
  };
}

/** Longest waits for a new trail and new tasks during a burst, and how long the last event took to show (s). */
async function measureBurst(live, perSecond, delayMs) {
  const { page } = live;
  await watchDrawnAnswers(page);
  const from = await pageNow(page);
  await live.sendAtRate(perSecond * BURST_SECONDS, perSecond);
  const to = await pageNow(page);
  const shown = await page
    .locator(`.bd-timeline .bd-evidence[data-evidence="ev-${live.last()}"]`)
    .waitFor({ state: 'attached', timeout: 120_000 })
    .then(
      () => pageNow(page),
      () => Infinity,
    );
  const drawn = await drawnAnswers(page);
  const key = `${perSecond}d${delayMs}`;
  return {
    [`trailWait${key}`]: longestWait(drawn.trail, from, to) / 1000,
    [`tasksWait${key}`]: longestWait(drawn.tasks, from, to) / 1000,
    [`lastShown${key}`]: (shown - to) / 1000,
  };
}

async function measure(browser, servers, size) {
  const live = await openLiveBoard(browser, servers, SIZES[size]);
  const { page, context, meters } = live;
  for (let i = 0; i < SIZES[size].preload; i += 100)
    live.send(live.take(Math.min(100, SIZES[size].preload - i)));
  await page
    .locator('.bd-tl-row')
    .nth(SIZES[size].activity - 1)
    .waitFor({ state: 'attached', timeout: 300_000 });
  // Every event of the burst reloads the board and the tasks: measured once those reloads are done.
  await servers.waitQuiet();
  await meters.waitIdle();

  // The page's own animations cost main-thread time without any event: measured first, and
  // taken off the time of the event windows.
  const idleStart = await meters.read();
  await page.waitForTimeout(2000);
  const idleMsPerMs = ((await meters.read()).taskMs - idleStart.taskMs) / 2000;
  const figures = {};
  for (const { perSecond, seconds } of RATES) {
    const count = perSecond * seconds;
    // Main-thread time in a stream of its own: the frame counter below asks for a frame at every
    // display refresh, which the page alone would not, and each such frame updates the page's
    // running animations on the main thread.
    const before = await meters.read();
    const wallMs = await live.sendAtRate(count, perSecond);
    await meters.waitIdle();
    const after = await meters.read();
    figures[`ms${perSecond}`] = (after.taskMs - before.taskMs) / count;
    figures[`net${perSecond}`] = (after.taskMs - before.taskMs - idleMsPerMs * wallMs) / count;
    figures[`commits${perSecond}`] = (after.commits - before.commits) / count;
    figures[`busy${perSecond}`] = ((after.taskMs - before.taskMs) / wallMs) * 100;
    Object.assign(figures, await framesPerSecond(page, () => live.sendAtRate(count, perSecond), perSecond));
    await meters.waitIdle();
  }
  for (const delayMs of ANSWER_DELAYS_MS) {
    servers.delayLive(delayMs);
    for (const perSecond of BURST_RATES) Object.assign(figures, await measureBurst(live, perSecond, delayMs));
    await servers.waitQuiet();
    await meters.waitIdle();
  }
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return figures;
}

await runTwinBench({
  title: 'live board, events streamed (medians)',
  large: '10,000 ev.',
  small: '20 ev.',
  measure,
  rows: [
    ['main thread per event at 50/s (ms)', 'ms50', '≤ 6, ≤ 2 × twin'],
    ['  without the idle page’s own time (ms)', 'net50', ''],
    ['main thread busy at 50/s (%)', 'busy50', ''],
    ['React commits per event at 50/s', 'commits50', '≤ 1'],
    ['frames per second at 50/s', 'fps50', '≥ 55'],
    ['  in the first second of the stream', 'fpsFirst50', '≥ 55'],
    ['main thread per event at 500/s (ms)', 'ms500', '≤ 2'],
    ['  without the idle page’s own time (ms)', 'net500', ''],
    ['React commits per event at 500/s', 'commits500', '≤ 1'],
    ['frames per second at 500/s', 'fps500', ''],
    ['  in the first second of the stream', 'fpsFirst500', ''],
    ...BURST_RATES.flatMap((perSecond) =>
      ANSWER_DELAYS_MS.flatMap((delayMs) => {
        const key = `${perSecond}d${delayMs}`;
        // "+100 ms": every list answered 100 ms after it was asked for.
        return [
          [`trail's longest wait, ${perSecond}/s, +${delayMs} ms (s)`, `trailWait${key}`, '≤ 1'],
          [`  tasks' longest wait (s)`, `tasksWait${key}`, '≤ 1'],
          [`  last event shown after the burst (s)`, `lastShown${key}`, ''],
        ];
      }),
    ),
  ],
});
