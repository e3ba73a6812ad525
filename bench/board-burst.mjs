// The live board after a long burst: 10,000 events at 500 a second on a fresh project, the lists
// answered at once. In every run, how long after the last event the trail shows that event and the
// task board shows the platform's tasks as they then are, and the page's heap once settled (after a
// garbage collection). Runs: BURST_RUNS (default 6).
import { launchBrowser } from './lib/browser.mjs';
import { openLiveBoard } from './lib/boardStream.mjs';
import { startServers } from './lib/servers.mjs';

const RUNS = Number(process.env.BURST_RUNS ?? 6);
const EVENTS = 10_000;
const PER_SECOND = 500;
const SIZES = { activity: 200, messages: 100, agents: 12, assignments: 30, tasks: 40 };
const STATUSES = ['todo', 'doing', 'review', 'done'];
const WAIT_MS = 60_000;

/** The task titles of each status column, as the platform lists them or as the page shows them. */
const expectedColumns = (board) => {
  const { items } = board.answer('executions', new URLSearchParams());
  return STATUSES.map((status) => items.filter((task) => task.status === status).map((task) => task.title));
};
const shownColumns = (page, statuses) =>
  page.evaluate(
    (list) =>
      list.map((status) =>
        [...document.querySelectorAll(`.task-col[data-status="${status}"] .tm-title`)].map(
          (t) => t.textContent,
        ),
      ),
    statuses,
  );

/** Seconds from `from` (page clock) until `ready()` holds; Infinity when it does not within WAIT_MS. */
async function secondsUntil(page, from, ready) {
  for (const start = performance.now(); performance.now() - start < WAIT_MS;) {
    if (await ready()) return ((await page.evaluate(() => performance.now())) - from) / 1000;
    await page.waitForTimeout(50);
  }
  return Infinity;
}

async function run(browser, servers) {
  const live = await openLiveBoard(browser, servers, SIZES);
  const { page, context } = live;
  await live.sendAtRate(EVENTS, PER_SECOND);
  const end = await page.evaluate(() => performance.now());
  const last = `ev-${live.last()}`;
  const trail = await secondsUntil(page, end, () =>
    page.evaluate(
      (id) => [...document.querySelectorAll('.bd-timeline .bd-evidence')].at(-1)?.dataset.evidence === id,
      last,
    ),
  );
  const expected = JSON.stringify(expectedColumns(live.board));
  const tasks = await secondsUntil(
    page,
    end,
    async () => JSON.stringify(await shownColumns(page, STATUSES)) === expected,
  );
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await context.close();
  return { trail, tasks, heapMiB: usedSize / 2 ** 20 };
}

const servers = await startServers();
const browser = await launchBrowser();
try {
  console.log(`live board, ${EVENTS} events at ${PER_SECOND}/s, lists answered at once`);
  console.log('run   trail shows the last event (s)   tasks show the final state (s)   heap (MiB)');
  const results = [];
  for (let i = 1; i <= RUNS; i += 1) {
    const result = await run(browser, servers);
    results.push(result);
    const cell = (value, width) => (Number.isFinite(value) ? value.toFixed(2) : 'never').padStart(width);
    console.log(
      `${String(i).padEnd(6)}${cell(result.trail, 30)}${cell(result.tasks, 33)}${cell(result.heapMiB, 13)}`,
    );
  }
  const settled = results.filter((r) => Number.isFinite(r.trail) && Number.isFinite(r.tasks)).length;
  console.log(
    `final state shown in ${settled} of ${RUNS} runs (within ${WAIT_MS / 1000} s)   goal: every run`,
  );
} finally {
  await browser.close();
  await servers.close();
}
