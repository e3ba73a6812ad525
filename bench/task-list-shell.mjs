// The task list of 10,000 task executions without task keys beside its 100-row twin, in the desktop
// shell's own window: the engine the application runs in (WebKitGTK), where the browser benchmark
// (task-list.mjs) measures Chromium. Opening the list until its rows are drawn, of which the page's
// own part from the list's text in the page (the request worker's answer) to the rows; then the list
// opened again after a visit elsewhere. The shell runs with "--automation" under WebKitGTK's
// WebDriver, against the benchmarks' stub; under Xvfb when there is no display.
import { signedInStorage } from './lib/browser.mjs';
import { WAIT_MS } from './lib/deadline.mjs';
import { printHead, printRow, repeatTwins } from './lib/report.mjs';
import { buildBenchShell, sleep, storeOnly } from './lib/benchShell.mjs';
import { startServers } from './lib/servers.mjs';
import { call, newShellSession, shellHome, shellPage, startDriver, stopDriver } from './lib/shellDriver.mjs';
import { needDisplay } from './lib/steps.mjs';
import { TASK_LIST_SESSION, TASK_LIST_SIZES, serveTaskList, timeOpenTaskList } from './lib/taskListSteps.mjs';
import { clickByText, recordWorkerMessages, workerMessageBefore } from './lib/timing.mjs';

const PHONE = '13700000031';
const SETTLE_MS = 1500; // the page's own start-up work done before a timing begins
const DEMAND_LIST = { selector: '.demand-list', limitMs: WAIT_MS };

needDisplay();
// A shell of its own that embeds the web build the benchmark's stub is asked from.
const servers = await startServers();
const SHELL = buildBenchShell();

/** Run in the page: waits past the splash (skipping it) until `selector` is drawn, `limitMs` at most. */
const drawnPastSplash = ({ selector, limitMs }) =>
  new Promise((resolve, reject) => {
    const deadline = Date.now() + limitMs;
    const look = () => {
      document.querySelector('.splash-skip')?.click();
      if (!document.querySelector('[data-testid="splash"]') && document.querySelector(selector))
        return resolve(true);
      if (Date.now() > deadline) {
        const shown = JSON.stringify(document.body.innerText.replace(/\s+/g, ' ').slice(0, 120));
        return reject(
          new Error(`no ${selector} past the splash within ${limitMs / 1000} s; shown: ${shown}`),
        );
      }
      setTimeout(look, 50);
    };
    look();
  });

/** Opens the list and answers its time to the rows, and the page's own part of it. */
async function openList(page, count) {
  const open = await timeOpenTaskList(page, count);
  const drawnAt = open.start + open.ms;
  return { ms: open.ms, inPage: drawnAt - (await workerMessageBefore(page, drawnAt)) };
}

/**
 * One run at `size`: the shell's page started afresh from `stored`, the list opened twice. Every run
 * stores the same signed-in user: the runs change nothing on the platform but the list, which each
 * one sets.
 */
async function measure(session, page, { address, stored }, size) {
  const count = TASK_LIST_SIZES[size];
  serveTaskList(servers, count);
  // Stored in the page the run before left, which is idle, then read by the page started afresh.
  await page.evaluate(storeOnly, stored);
  await call(`${session}/url`, 'POST', { url: address });
  await page.evaluate(drawnPastSplash, DEMAND_LIST);
  await sleep(SETTLE_MS);
  await recordWorkerMessages(page);
  const first = await openList(page, count);
  const rows = await page.evaluate(() => document.querySelectorAll('.tk-tr:not(.tk-th)').length);
  await clickByText(page, '.sb-nav-item', '需求');
  await page.evaluate(drawnPastSplash, DEMAND_LIST);
  await sleep(SETTLE_MS);
  const again = await openList(page, count);
  return {
    open: first.ms,
    textInPage: first.ms - first.inPage,
    drawInPage: first.inPage,
    rows,
    againInPage: again.inPage,
  };
}

const home = shellHome('task-list-shell');
const { driver, base } = await startDriver(home.env);
try {
  // The page's own deadlines come first, each naming what it waited for.
  const session = await newShellSession(base, SHELL, WAIT_MS + 10_000);
  const page = shellPage(session);
  // A page saves its state once it has started: the shell's first page, signed out, has done so
  // before the first run stores the user, which it would otherwise overwrite.
  await page.evaluate(drawnPastSplash, { selector: '.auth-screen', limitMs: WAIT_MS });
  await servers.reset();
  const start = {
    address: await call(`${session}/url`, 'GET'),
    stored: signedInStorage(PHONE, 'member', await servers.signIn(PHONE), {
      kvq_session_id: TASK_LIST_SESSION,
    }),
  };
  // The first opening of a started shell also loads and compiles the page's code: a warm-up.
  await measure(session, page, start, 'small');
  const { figures } = await repeatTwins((size) => measure(session, page, start, size));
  printHead('task list without task keys in the desktop shell (medians)', '10,000', '100');
  for (const [what, key, goal] of [
    ['open the list: rows drawn (ms)', 'open', ''],
    ['  until its text reached the page (ms)', 'textInPage', ''],
    ['  from its text in the page to the rows (ms)', 'drawInPage', '< 100'],
    ['rows in the page', 'rows', ''],
    ['opened again: from its text in the page to the rows (ms)', 'againInPage', '< 100'],
  ])
    printRow(what, figures('large', key), figures('small', key), goal);
  await call(session, 'DELETE').catch(() => undefined);
} finally {
  await stopDriver(driver);
  home.remove();
  await servers.close();
}
