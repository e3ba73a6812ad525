// Pages of Debian's Chromium for the browser benchmarks, with the two meters they
// read: React commits (counted through the devtools hook React calls in every build) and main-thread
// time (the Chrome DevTools Protocol's performance metrics).
import { launchChromium } from '../../e2e/chromium.mjs';
import { pastSplash } from '../../e2e/splash.mjs';

export const launchBrowser = () => launchChromium();

/** Installed before the page's script runs: React reports each commit to this hook. */
function installCommitCounter() {
  window.__benchCommits = 0;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    renderers: new Map(),
    inject: () => 1,
    checkDCE() {},
    onScheduleFiberRoot() {},
    onCommitFiberRoot() {
      window.__benchCommits += 1;
    },
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
  };
}

/** Run in the page: puts `entries` into local storage, unless it holds a user already (a reload). */
function seedStorage({ stateKey, entries }) {
  if (localStorage.getItem(stateKey)) return;
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

const STORED_STATE = 'tavrine-vra-v0.1';

const userState = (phone, role) =>
  JSON.stringify({
    user: {
      phone,
      enterprise: { id: 'ent-bench', name: '基准测试企业', short: '基准', industry: '', size: '' },
      department: '产品部',
      name: '基准',
      role,
    },
    wf: { stageIndex: 4, cycle: 1, reviews: [] },
    chat: [],
  });

/** What local storage holds for `phone` signed in in `role` with `token`, and `extra` besides. */
export const signedInStorage = (phone, role, token, extra = {}) => ({
  [STORED_STATE]: userState(phone, role),
  kvq_token: token,
  ...extra,
});

/**
 * A new page signed in as `phone` in `role` (with `storage` added to local storage), past the splash
 * in the frame; answers the page, its DevTools session and the meters.
 */
export async function openFrame(browser, servers, phone, storage = {}, role = 'member') {
  const context = await browser.newContext({ viewport: { width: 1360, height: 860 }, locale: 'zh-CN' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(installCommitCounter);
  const entries = signedInStorage(phone, role, await servers.signIn(phone), storage);
  await page.addInitScript(seedStorage, { stateKey: STORED_STATE, entries });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.goto(servers.webUrl);
  await pastSplash(page);
  await page.locator('.app-frame').waitFor();

  const meters = {
    errors,
    /** Main-thread time (ms) so far: all tasks, script, and style and layout; and React commits. */
    async read() {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const ms = (...names) =>
        names.reduce((sum, name) => sum + metrics.find((m) => m.name === name).value * 1000, 0);
      return {
        taskMs: ms('TaskDuration'),
        scriptMs: ms('ScriptDuration'),
        layoutMs: ms('RecalcStyleDuration', 'LayoutDuration'),
        commits: await page.evaluate(() => window.__benchCommits),
      };
    },
    /** Waits (at most 60 s) until the page's main thread is nearly idle: under 30 % busy over half a second (the page's own animations keep it a little busy). */
    async waitIdle() {
      let last = (await this.read()).taskMs;
      for (let waited = 0; waited < 60_000; waited += 500) {
        await page.waitForTimeout(500);
        const now = (await this.read()).taskMs;
        if (now - last < 150) return;
        if (process.env.BENCH_DEBUG) console.log(`busy: ${(now - last).toFixed(0)} ms of 500`);
        last = now;
      }
      console.log('(the page did not become idle within 60 s)');
    },
  };
  return { page, context, meters };
}

/** Opens a sidebar page by its label. */
export const goTo = (page, label) => page.locator('.sb-nav-item', { hasText: label }).click();
