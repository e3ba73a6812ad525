// The live board through a burst of 180 events at 20 a second from a platform that distorts its
// answers, one way a row. For each way and run: how many times the trail drew a newer board answer
// during the burst, the longest wait between two such drawings (counting from the burst's start and
// to its end; "between draws" only between two), how often the trail stepped back to an older event,
// how long after the burst (after an outage, after the platform answers again) the trail showed the
// last event, and when no failure line showed any more.
// Runs: DROPS_RUNS (default 1); DROPS_WAYS, a text, runs only the ways whose names hold it.
import { launchBrowser } from './lib/browser.mjs';
import { openLiveBoard } from './lib/boardStream.mjs';
import { startServers } from './lib/servers.mjs';
import { seededRandom } from '../stub-platform/seededRandom.mjs';

const RUNS = Number(process.env.DROPS_RUNS ?? 1);
const EVENTS = 180;
const PER_SECOND = 20;
const SIZES = { activity: 200, messages: 100, agents: 12, assignments: 30, tasks: 40 };
/** How long to wait for the last event on the trail: past what the rule promises. */
const FINAL_WAIT_MS = 80_000;
/** An outage starts 3 s into the burst and lasts two minutes. */
const OUTAGE_FROM_MS = 3000;
const OUTAGE_MS = 120_000;
const LISTS = ['activity', 'agents', 'assignments', 'messages', 'decisions', 'executions'];

/** A list's request count shifted by the list's place, so that the lists' slow answers do not fall together. */
const staggered = (path, nth) => nth + LISTS.findIndex((list) => path.endsWith(`/${list}`));

/**
 * Each way of bending the answers, given a seeded generator and the time since the burst began:
 * `(path, nth)` to delay and status.
 */
const WAYS = {
  'answers on time': () => () => ({}),
  'every 3rd answer of each list 1.5 s late': () => (path, nth) =>
    staggered(path, nth) % 3 === 0 ? { delayMs: 1500 } : {},
  'every answer 0-1000 ms late': (random) => () => ({ delayMs: random() * 1000 }),
  'every 10th activity request never answered': () => (path, nth) =>
    path.endsWith('/activity') && nth % 10 === 0 ? { delayMs: Infinity } : {},
  'every 10th request of each list never answered': () => (path, nth) =>
    staggered(path, nth) % 10 === 0 ? { delayMs: Infinity } : {},
  '30 % of answers fail (500 after 0-200 ms)': (random) => () =>
    random() < 0.3 ? { delayMs: random() * 200, status: 500 } : {},
  'the first request of each list after the burst fails': (_, clock, burst) => {
    const failed = new Set();
    return (path) => {
      if (!burst.over || failed.has(path)) return {};
      failed.add(path);
      return { status: 500 };
    };
  },
  'every answer 6 s late': () => () => ({ delayMs: 6000 }),
  'every answer 25 s late': () => () => ({ delayMs: 25_000 }),
  'every request refused (502) for 2 minutes': (_, clock) => () => (inOutage(clock()) ? { status: 502 } : {}),
  'every request hanging for 2 minutes': (_, clock) => () => (inOutage(clock()) ? { delayMs: Infinity } : {}),
};

const inOutage = (ms) => ms >= OUTAGE_FROM_MS && ms < OUTAGE_FROM_MS + OUTAGE_MS;
const isOutage = (name) => name.includes('2 minutes');

/** Run in the page: records the newest event of the trail's board activity at each change. */
function watchTrail() {
  const newest = () =>
    Math.max(
      0,
      ...[...document.querySelectorAll('.bd-timeline .bd-evidence')].map((el) =>
        Number(el.dataset.evidence.replace(/^ev-/, '')),
      ),
    );
  let last = newest();
  window.__trail = [];
  new MutationObserver(() => {
    const step = newest();
    if (step === last) return;
    last = step;
    window.__trail.push([performance.now(), step]);
  }).observe(document.body, { subtree: true, childList: true, attributes: true });
}

const seconds = (value) => (value === null ? 'never' : value.toFixed(2));
const newestStep = (page) => page.evaluate(() => window.__trail.at(-1)?.[1] ?? 0);

async function run(browser, servers, name, way, random) {
  const live = await openLiveBoard(browser, servers, SIZES);
  const { page, context } = live;
  const burst = { over: false };
  const startedAt = performance.now();
  servers.bendLive(way(random, () => performance.now() - startedAt, burst));
  await page.evaluate(watchTrail);
  const start = await page.evaluate(() => performance.now());
  await live.sendAtRate(EVENTS, PER_SECOND);
  const end = await page.evaluate(() => performance.now());
  burst.over = true;
  // after an outage, the time runs from the platform answering again
  const from = isOutage(name) ? startedAt + OUTAGE_FROM_MS + OUTAGE_MS : performance.now();
  const last = live.last();
  const failureShown = () => page.evaluate(() => document.body.textContent.includes('加载失败'));
  await page.waitForTimeout(Math.max(0, from - performance.now()));
  let final = null;
  let failureGone = null;
  while (performance.now() - from < FINAL_WAIT_MS && (final === null || failureGone === null)) {
    const since = Math.max(0, performance.now() - from) / 1000;
    if (final === null && (await newestStep(page)) === last) final = since;
    if (failureGone === null && !(await failureShown())) failureGone = since;
    await page.waitForTimeout(100);
  }
  const trail = await page.evaluate(() => window.__trail);
  await context.close();
  const during = trail.filter(([at]) => at <= end);
  const times = [start, ...during.map(([at]) => at), end];
  const longest = Math.max(...times.slice(1).map((at, i) => at - times[i]));
  const between = during.slice(1).map(([at], i) => at - during[i][0]);
  const back = trail.filter(([, step], i) => i > 0 && step < trail[i - 1][1]).length;
  return {
    draws: during.length,
    longest: longest / 1000,
    between: Math.max(0, ...between) / 1000,
    back,
    final,
    failureGone,
  };
}

const servers = await startServers();
const browser = await launchBrowser();
try {
  console.log(`live board, ${EVENTS} events at ${PER_SECOND}/s from a platform that bends its answers`);
  console.log(
    'way                                               run  draws  longest wait (s)  between draws (s)  steps back  last event after (s)  no failure line after (s)',
  );
  const chosen = Object.entries(WAYS).filter(([name]) => name.includes(process.env.DROPS_WAYS ?? ''));
  for (const [name, way] of chosen) {
    for (let i = 1; i <= RUNS; i += 1) {
      const result = await run(browser, servers, name, way, seededRandom(i));
      console.log(
        `${name.padEnd(50)}${String(i).padStart(3)}${String(result.draws).padStart(7)}` +
          `${result.longest.toFixed(2).padStart(18)}${result.between.toFixed(2).padStart(19)}` +
          `${String(result.back).padStart(12)}` +
          `${seconds(result.final).padStart(21)}${seconds(result.failureGone).padStart(27)}`,
      );
    }
  }
} finally {
  await browser.close();
  await servers.close();
}
