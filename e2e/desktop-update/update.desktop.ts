// Self-update inside the real shell window: a test build of the shell whose update endpoint is a
// local HTTPS host, driven through WebKitGTK's WebDriver under Xvfb (run by scripts/test-desktop).
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { WebDriver, type Session } from '../desktop/webdriver';
import { signedInState } from '../frameSteps';
import { exitCodeOf, openShell, writeWrapper } from '../desktop/shellSession';
import { buildUpdateTestShell, UPDATE_TEST_BUILD_TIMEOUT } from './updateTestShell.mjs';
import { OFFERED_VERSION, UpdateHost } from './updateHost';

const WORK = resolve('build/desktop-update-e2e');
const HOME = `${WORK}/home`;
const EXIT_FILE = `${WORK}/exit-code`;
const WRAPPER = `${WORK}/shell-recording-exit`;
const SCREENSHOTS = resolve('build/screenshots');

/** The main window's area of the screen (the window sits centred, undecorated). */
async function screenshot(name: string) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  // The web view paints the last change a moment after the page made it.
  await new Promise((done) => setTimeout(done, 1500));
  execFileSync('import', ['-window', 'root', '-crop', '1360x860+120+70', `${SCREENSHOTS}/${name}.png`]);
}

const waitLong = { timeout: 40_000, interval: 200 };

describe('self-update in the desktop shell', () => {
  let host: UpdateHost;
  let driver: WebDriver;
  let session: Session;

  const text = (selector: string) =>
    session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null', [
      selector,
    ]);
  const isEnabled = (selector: string) =>
    session.execute<boolean>('return !document.querySelector(arguments[0]).disabled', [selector]);
  const click = (selector: string) =>
    session.execute('document.querySelector(arguments[0]).click()', [selector]);

  beforeAll(async () => {
    rmSync(WORK, { recursive: true, force: true, maxRetries: 3 });
    mkdirSync(HOME, { recursive: true });
    writeWrapper(await buildUpdateTestShell(), WRAPPER, EXIT_FILE);
    host = await UpdateHost.start();
    driver = await WebDriver.start({
      ...process.env,
      XDG_DATA_HOME: `${HOME}/data`,
      XDG_CACHE_HOME: `${HOME}/cache`,
    });
    session = await openShell(driver, WRAPPER);
    await vi.waitFor(async () => {
      expect(await session.execute('return !!document.querySelector(".splash-skip")')).toBe(true);
    }, waitLong);
    // Signed in from an earlier run: the next start opens the frame after the splash.
    await session.execute(
      "localStorage.setItem('tavrine-vra-v0.1', arguments[0]); window.__seeded = true; setTimeout(() => location.reload(), 0);",
      [signedInState('13900000301')],
    );
    await vi.waitFor(async () => {
      expect(
        await session.execute('return !window.__seeded && !!document.querySelector(".splash-skip")'),
      ).toBe(true);
    }, waitLong);
    await click('.splash-skip');
    await vi.waitFor(async () => expect(await text('.app-frame')).not.toBeNull(), waitLong);
  }, UPDATE_TEST_BUILD_TIMEOUT);

  afterAll(async () => {
    await session?.delete();
    await driver?.stop();
    await host?.stop();
  });

  it('shows the badge and the notice after the first check, 20 s after the frame', async () => {
    expect(host.requests).toEqual([]);
    await vi.waitFor(
      async () => expect(await text('[data-testid="vra-update-badge"]')).not.toBeNull(),
      waitLong,
    );
    expect(await text('[data-testid="vra-update-badge"]')).toMatch(
      new RegExp(`^🚀 有新版本 v${OFFERED_VERSION} · 点击更新本次更新了什么`),
    );
    expect(await text('[data-testid="update-notice"]')).toContain(`发现新版本 v${OFFERED_VERSION}`);
    expect(host.requests).toEqual(['/vra-desktop/latest.json']);
    await screenshot('desktop-update-notice');
  }, 60_000);

  it('reads the failure and frees the install button when the signature does not match', async () => {
    host.signature = 'mismatched';
    await click('[data-testid="update-notice-install"]');
    await vi.waitFor(
      async () => expect(await text('.update-notice-note')).toMatch(/^更新失败：RUNTIME: 安装失败: /),
      waitLong,
    );
    expect(await isEnabled('[data-testid="update-notice-install"]')).toBe(true);
    expect(await isEnabled('[data-testid="vra-update-badge"]')).toBe(true);
    await screenshot('desktop-update-failed');
  }, 60_000);

  it('shows the download progress from the shell, then the installer starts and the shell ends', async () => {
    host.signature = 'genuine';
    host.holdDownload();
    await click('[data-testid="vra-update-badge"]');
    await vi.waitFor(async () => {
      const percent = Number(
        (await text('[data-testid="update-notice-install"]'))?.match(/^正在更新 (\d+)%$/)?.[1],
      );
      expect(percent).toBeGreaterThan(0);
      expect(percent).toBeLessThan(100);
    }, waitLong);
    expect(await text('[data-testid="vra-update-badge"]')).toMatch(/^ 更新中 \d+%$/);
    expect(
      await session.execute(
        'return document.querySelector("[role=progressbar]").getAttribute("aria-valuenow")',
      ),
    ).toMatch(/^\d+$/);
    await screenshot('desktop-update-progress');

    host.releaseDownload();
    expect(await exitCodeOf(EXIT_FILE)).toBe('0');
  }, 60_000);
});
