// The live board through a burst of 180 events at 20 a second from a platform that drops, delays or
// fails answers. For each way and run: how many times the trail drew a newer board answer during the
// burst, the longest wait between two such drawings (counting from the burst's start and to its end;
// "between draws" only between two), how often the trail stepped back to an older event, and
// whether the task board ended on its failure line.
// Runs: DROPS_RUNS (default 2).
import { launchBrowser } from './lib/browser.mjs';
import { openLiveBoard } from './lib/boardStream.mjs';
import { startServers } from './lib/servers.mjs';
import { seededRandom } from '../stub-platform/seededRandom.mjs';

const RUNS = Number(process.env.DROPS_RUNS ?? 2);
const EVENTS = 180;
const PER_SECOND = 20;
const SIZES = { activity: 200, messages: 100, agents: 12, assignments: 30, tasks: 40 };
const SETTLE_MS = 6000;

/** Each way of bending the answers, given a seeded generator: `(path, nth)` to delay and status. */
const WAYS = {
  'every 10th activity request never answered': () => (path, nth) =>
    path.endsWith('/activity') && nth % 10 === 0 ? { delayMs: Infinity } : {},
  'every answer 0-1000 ms late': (random) => () => ({ delayMs: random() * 1000 }),
  '30 % of answers fail (500 after 0-200 ms)': (random) => () =>
    random() < 0.3 ? { delayMs: random() * 200, status: 500 } : {},
};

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

async function run(browser, servers, bent) {
  const live = await openLiveBoard(browser, servers, SIZES);
  const { page, context } = live;
  servers.bendLive(bent);
  await page.evaluate(watchTrail);
  const start = await page.evaluate(() => performance.now());
  await live.sendAtRate(EVENTS, PER_SECOND);
  const end = await page.evaluate(() => performance.now());
  await page.waitForTimeout(SETTLE_MS);
  const trail = await page.evaluate(() => window.__trail);
  const taskBoardFailed = await page.evaluate(() =>
    [...document.querySelectorAll('.viz-section')].some(
      (section) => section.textContent.includes('ZAQ 任务看板') && section.textContent.includes('加载失败'),
    ),
  );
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
    taskBoardFailed,
  };
}

const servers = await startServers();
const browser = await launchBrowser();
try {
  console.log(`live board, ${EVENTS} events at ${PER_SECOND}/s from a platform that bends its answers`);
  console.log(
    'way                                          run  draws  longest wait (s)  between draws (s)  steps back  task board failed',
  );
  for (const [name, way] of Object.entries(WAYS)) {
    for (let i = 1; i <= RUNS; i += 1) {
      const result = await run(browser, servers, way(seededRandom(i)));
      console.log(
        `${name.padEnd(45)}${String(i).padStart(3)}${String(result.draws).padStart(7)}` +
          `${result.longest.toFixed(2).padStart(18)}${result.between.toFixed(2).padStart(19)}` +
          `${String(result.back).padStart(12)}` +
          `${String(result.taskBoardFailed).padStart(19)}`,
      );
    }
  }
} finally {
  await browser.close();
  await servers.close();
}
