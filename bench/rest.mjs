// The desktop shell left alone: the processor it uses at rest on each main screen, in its own visible
// window (1360 × 860, on a 1600 × 1000 screen of Xvfb when there is no display). For each screen, once
// its loads have settled and after REST_SETTLE_S (5) seconds of rest, the cores used over REST_SECONDS
// (20) seconds by the shell, its web process(es) and the X server, read from /proc; then the same
// screen with every animation and transition switched off by an injected style, its twin: the floor
// that nothing moving would cost. The shell runs with "--automation" under WebKitGTK's WebDriver,
// against the benchmarks' stub, signed in through it as its platform administrator. Besides the
// screens at rest, two that show an endless animation for as long as the platform lets them: the
// implementation page while a member of the project works (its badge "工作中" pulses), and a list
// whose answer never comes (its spinner turns).
//
// Goal: every screen at rest within 0.02 cores of its twin, except where the product's own endless
// animation is on show at rest (the avatar's idle mood on the workbench, the running marks of the
// board's timeline): there at most a quarter of what it cost on 680fc94; the working member and the
// held list within a quarter core of their twins.
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { STUB_PORT } from '../e2e/ports.mjs';
import { scriptEvents } from '../stub-platform/routes/executionStore.mjs';
import { signedInStorage } from './lib/browser.mjs';
import { WAIT_MS, withDeadline } from './lib/deadline.mjs';
import { coresOver, shellProcesses, xServerOf } from './lib/processTime.mjs';
import { buildBenchShell, sleep, storeOnly } from './lib/benchShell.mjs';
import { startServers } from './lib/servers.mjs';
import { call, newShellSession, shellHome, shellPage, startDriver, stopDriver } from './lib/shellDriver.mjs';
import { needDisplay } from './lib/steps.mjs';
import { clickByText } from './lib/timing.mjs';

const WINDOW_MS = Number(process.env.REST_SECONDS ?? 20) * 1000;
const SETTLE_MS = Number(process.env.REST_SETTLE_S ?? 5) * 1000;
// With REST_SHOTS=<folder>, a picture of the whole screen at rest is saved there for each screen.
const SHOTS = process.env.REST_SHOTS;

const ADMIN = '13800000000'; // the stub's platform administrator
const SESSION = 'iv-bench-rest';
const PID = 'zaq-bench-rest';
const APP_STATE = 'tavrine-vra-v0.1'; // the app's stored state (APP_STATE_KEY, web/state/appState.ts)
const STUB_URL = `http://127.0.0.1:${STUB_PORT}`;
// Every animation and transition off: the twin of a screen.
const STILL = '*,*::before,*::after{animation:none!important;transition:none!important}';

/** Cores of 680fc94 (web process, shell and X server) where the product's own animation shows at rest. */
const TODAY = { workbench: 3.28 + 0.07 + 0.07, board: 2.31 + 0.08 + 0.11 };
const NEAR_TWIN = 0.02;
/** How far above its twin a screen that shows a state without end may go. */
const BOUNDLESS = { implement: 0.25, 'held list': 0.25 };
const MEMBERS_PATH = /^\/api\/v1\/vra\/brain\/zaq\/projects\/[^/]+\/members$/;
/** The member the implementation page shows while the project runs. */
const WORKING_MEMBER = {
  id: 'builder',
  role: '执行 Agent',
  state: 'working',
  persona: '擅长前端工程与接口对接',
  tasks_done: 0,
  career: [],
};
const KNOWLEDGE_DOCS_PATH = '/api/v1/vra/knowledge/docs';

needDisplay();
const servers = await startServers();
const SHELL = buildBenchShell();

/**
 * Run in the page: waits past the splash (skipping it) until at least `count` elements match
 * `selector` and, unless `loading`, nothing loads any more (no spinner), `limitMs` at most.
 */
const shownAtRest = ({ selector, count = 1, limitMs, loading = false }) =>
  new Promise((resolve, reject) => {
    const deadline = Date.now() + limitMs;
    const look = () => {
      document.querySelector('.splash-skip')?.click();
      const shown =
        !document.querySelector('[data-testid="splash"]') &&
        document.querySelectorAll(selector).length >= count &&
        (loading || !document.querySelector('.spinner'));
      if (shown) return resolve(true);
      if (Date.now() > deadline) {
        const text = JSON.stringify(document.body.innerText.replace(/\s+/g, ' ').slice(0, 160));
        return reject(
          new Error(`no ${count} × ${selector} at rest within ${limitMs / 1000} s; shown: ${text}`),
        );
      }
      setTimeout(look, 50);
    };
    look();
  });

/** Run in the page: whether a running step's mark lies in the visible part of the board's timeline. */
function runningMarkShown() {
  const box = document.querySelector('.bd-timeline').getBoundingClientRect();
  return [...document.querySelectorAll('.kind-running .bd-tl-glyph')].some((mark) => {
    const { top, bottom } = mark.getBoundingClientRect();
    return top >= box.top && bottom <= box.bottom && bottom <= window.innerHeight;
  });
}

/** Run in the page: hands the requirement `title` of session `sessionId` over to the implementation page. */
function handOverRequirement({ sessionId, title }) {
  localStorage.setItem(
    'kvq_implement_bridge',
    JSON.stringify({
      sessionId,
      goal: `${title}（讨论已对齐，按此目标实现）`,
      demandTitle: title,
      at: Date.now(),
    }),
  );
  window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail: 'implement' }));
}

/** Run in the page: puts the style `still` in (switching every animation off), or takes it out when empty. */
function setStill(still) {
  document.getElementById('bench-still')?.remove();
  if (still)
    document.head.append(
      Object.assign(document.createElement('style'), { id: 'bench-still', textContent: still }),
    );
}

/** Where the stub's scripted run of the project stands; the first question starts the run. */
const runState = (token) =>
  fetch(`${STUB_URL}/api/v1/vra/execution/${PID}/recovery`, {
    headers: { Authorization: `Bearer ${token}` },
  }).then((res) => res.json());

/** Waits until the stub's scripted run of the project has reached its end. */
async function runSettled(token) {
  const settled = async () => {
    while ((await runState(token)).snapshot?.project_status !== 'settled') await sleep(500);
  };
  await withDeadline(settled(), `the run of ${PID} to finish`);
}

/**
 * Cores used at rest by the shell, its web process(es) and the X server: the screen as it is, and
 * still. `show` brings into view what the screen is measured with, once its loads are done.
 */
async function restOf(driver, page, show) {
  await servers.waitQuiet(1000);
  await show?.();
  const processes = { ...shellProcesses(driver.pid, SHELL), x: xServerOf() };
  await sleep(SETTLE_MS);
  const moving = await coresOver(processes, WINDOW_MS);
  await page.evaluate(setStill, STILL);
  await sleep(SETTLE_MS);
  const still = await coresOver(processes, WINDOW_MS);
  await page.evaluate(setStill, '');
  return { moving, still, webProcesses: processes.web.length };
}

const total = ({ web, shell, x }) => web + shell + (Number.isFinite(x) ? x : 0);
const cell = (value) => (Number.isFinite(value) ? value.toFixed(3) : '—').padStart(7);
const cells = (cores) => ['web', 'shell', 'x'].map((name) => cell(cores[name])).join('');

/** The goal of `screen` as text, and whether `figures` meet it. */
function goalOf(screen, { moving, still }) {
  const above = total(moving) - total(still);
  if (BOUNDLESS[screen] !== undefined)
    return { text: `≤ ${BOUNDLESS[screen]} above twin`, met: above <= BOUNDLESS[screen] };
  const today = TODAY[screen];
  if (today === undefined) return { text: `≤ ${NEAR_TWIN} above twin`, met: above <= NEAR_TWIN };
  return { text: `≤ ${(today / 4).toFixed(2)} (¼ of ${today.toFixed(2)})`, met: total(moving) <= today / 4 };
}

function printTable(rows) {
  const head = `${'web'.padStart(7)}${'shell'.padStart(7)}${'X'.padStart(7)}`;
  console.log(
    `the desktop shell at rest: cores used over ${WINDOW_MS / 1000} s after ${SETTLE_MS / 1000} s of rest, ` +
      `as shown │ its twin with animations off`,
  );
  console.log(`${'screen'.padEnd(26)}${head} │${head} │ above twin   goal`);
  for (const { label, screen, figures } of rows) {
    const goal = goalOf(screen, figures);
    const above = total(figures.moving) - total(figures.still);
    console.log(
      `${label.padEnd(26)}${cells(figures.moving)} │${cells(figures.still)} │ ${cell(above)}      ` +
        `${goal.text} ${goal.met ? 'met' : 'MISSED'}`,
    );
  }
}

/** With REST_SHOTS, a picture of the whole screen as `name`.png. */
function shoot(name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  spawnSync('import', ['-window', 'root', `${SHOTS}/${name}.png`], { stdio: 'inherit' });
}

const home = shellHome('rest-bench');
const { driver, base } = await startDriver(home.env);
const rows = [];
const loadBefore = loadavg()[0];
let windowSize;
try {
  const session = await newShellSession(base, SHELL, WAIT_MS + 10_000);
  const page = shellPage(session);
  const atRest = (target) => page.evaluate(shownAtRest, { limitMs: WAIT_MS, ...target });
  const measure = async (label, screen, show) => {
    const figures = await restOf(driver, page, show);
    shoot(screen);
    rows.push({ label, screen, figures });
  };

  // The shell's first page, signed out, has stored its state once it shows: only then is the user stored.
  await atRest({ selector: '.auth-screen' });
  windowSize = await page.evaluate(() => `${window.innerWidth} × ${window.innerHeight}`);
  const address = await call(`${session}/url`, 'GET');
  /** The page loaded afresh with nothing but `entries` in its storage. */
  const startWith = async (entries) => {
    await page.evaluate(storeOnly, entries);
    await call(`${session}/url`, 'POST', { url: address });
  };

  // Signed in as the platform administrator, at the interview of a session whose project has run.
  await servers.reset();
  const token = await servers.signIn(ADMIN);
  const stored = signedInStorage(ADMIN, 'platform_admin', token, {
    kvq_session_id: SESSION,
    [`kvq_implemented_${SESSION}`]: PID,
    kvq_active_demand: JSON.stringify({
      demandId: 'dm-bench',
      sessionId: SESSION,
      pid: PID,
      goal: '',
      title: '客户自助门户改版',
    }),
  });
  const state = JSON.parse(stored[APP_STATE]);
  stored[APP_STATE] = JSON.stringify({ ...state, wf: { ...state.wf, stageIndex: 0 } });
  // Naming the project starts its scripted run, which has ended by the time the board is opened.
  await runState(token);
  await startWith(stored);
  await atRest({ selector: '.demand-list' });
  await measure('demand list', 'demands');

  await page.evaluate(() =>
    window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail: { stage: 'clarify' } })),
  );
  await atRest({ selector: '[data-testid="wb-chat"] .av2-mood-idle' });
  await measure('workbench (interview)', 'workbench');

  // The board of the project whose run has ended, its events streamed as the platform streams them,
  // scrolled to the start of its timeline, where the marks of the steps still running pulse.
  await runSettled(token);
  await clickByText(page, '.sb-nav-item', '执行可视化');
  (await servers.stream(PID)).send(scriptEvents({ goal: '执行项目' }));
  await atRest({ selector: '.visual .bd-tl-row', count: 7 });
  // The timeline scrolls itself to its end as it comes into view, and at every answer the board takes
  // in: scrolled back to its first rows, the steps still running, once both are done.
  await measure('board, run finished', 'board', async () => {
    await page.evaluate(() => document.querySelector('.bd-timeline').scrollIntoView({ block: 'center' }));
    await servers.waitQuiet(2000);
    await page.evaluate(() => {
      document.querySelector('.bd-timeline').scrollTop = 0;
    });
  });
  if (!(await page.evaluate(runningMarkShown)))
    console.log('(the board scrolled its running marks out of view while it was measured)');

  // The implementation page of a requirement handed over and submitted, a member of its project at
  // work, the page kept (not jumping to the board) with the member's badge in view.
  servers.live(MEMBERS_PATH, () => ({ ok: true, count: 1, members: [WORKING_MEMBER] }));
  await page.evaluate(handOverRequirement, { sessionId: SESSION, title: '客户自助门户改版' });
  await atRest({ selector: '[data-testid="implement-page"] textarea' });
  await clickByText(page, 'button', '预览实现蓝图');
  await atRest({ selector: '[data-testid="blueprint-card"]' });
  await clickByText(page, 'button', '确认并提交实现');
  await atRest({ selector: '[data-testid="board-transition"] .btn:not(.btn-primary)' });
  await clickByText(page, '[data-testid="board-transition"] button', '留在此页');
  // The events of the run are the benchmark's to send, and it sends none: the page asked for its products.
  await clickByText(page, 'button', '刷新产物');
  await atRest({ selector: '[data-testid="zaq-member"] [data-state="working"]' });
  await measure('implement, member working', 'implement', () =>
    page.evaluate(() =>
      document.querySelector('[data-testid="zaq-members"]').scrollIntoView({ block: 'center' }),
    ),
  );

  await clickByText(page, '.sb-nav-item', '知识库');
  await atRest({ selector: '.knowledge' });
  await measure('knowledge base', 'knowledge');

  await clickByText(page, '.sb-nav-item', '平台管理');
  await atRest({ selector: '.admin-page' });
  await measure('platform administration', 'admin');

  // The knowledge base again, its list of documents never answered: its spinner stays.
  servers.hold(KNOWLEDGE_DOCS_PATH);
  await clickByText(page, '.sb-nav-item', '知识库');
  await page.evaluate(shownAtRest, { selector: '.kn-loading .spinner', limitMs: WAIT_MS, loading: true });
  await measure('knowledge base, list held', 'held list');

  // Signed out again. Measured last: the first seconds of a started shell hold work of its own.
  await startWith({});
  await atRest({ selector: '.auth-screen' });
  await measure('sign-in', 'signin');

  await call(session, 'DELETE').catch(() => undefined);
} finally {
  await stopDriver(driver);
  home.remove();
  await servers.close();
}
// Signed out first, then the signed-in screens.
printTable([...rows.slice(-1), ...rows.slice(0, -1)]);
const processes = [...new Set(rows.map(({ figures }) => figures.webProcesses))].join(', ');
console.log(
  `(page ${windowSize}; web processes of the shell: ${processes}; load average of the machine (1 min): ` +
    `${loadBefore.toFixed(1)} at the start, ${loadavg()[0].toFixed(1)} at the end)`,
);
