// The built shell's real window with its embedded page, driven through WebKitGTK's WebDriver
// under Xvfb (run by scripts/test-desktop).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { invoke, openShell, until, writeWrapper } from './shellSession';
import { WebDriver, type Session } from './webdriver';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const WORK = resolve('build/desktop-e2e');
const HOME = `${WORK}/home`;
const EXIT_FILE = `${WORK}/exit-code`;
const WRAPPER = `${WORK}/shell-recording-exit`;
const IDENTIFIER = 'cn.halvenmoor.tavrine.vra';
const TITLE = '澄枢 · 协同经营版';

/** The X window's properties (title, size hints), read with xprop. */
function windowProperties(): string {
  const id = execFileSync('xwininfo', ['-name', TITLE], { encoding: 'utf8' }).match(/Window id: (0x[0-9a-f]+)/)![1];
  return execFileSync('xprop', ['-id', id, '_NET_WM_NAME', 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
}

describe('the desktop shell', () => {
  let driver: WebDriver;
  let session: Session;

  beforeAll(async () => {
    rmSync(WORK, { recursive: true, force: true });
    mkdirSync(HOME, { recursive: true });
    writeWrapper(SHELL, WRAPPER, EXIT_FILE);
    driver = await WebDriver.start({ ...process.env, XDG_DATA_HOME: `${HOME}/data`, XDG_CACHE_HOME: `${HOME}/cache` });
    session = await openShell(driver, WRAPPER);
  });

  afterAll(async () => {
    await session?.delete();
    await driver?.stop();
  });

  it('opens its window centred at 1360 × 860 with its title and a minimum size of 1024 × 680', async () => {
    expect(await session.windowRect()).toEqual({ x: 120, y: 70, width: 1360, height: 860 });
    const properties = windowProperties();
    expect(properties).toContain(`_NET_WM_NAME(UTF8_STRING) = "${TITLE}"`);
    expect(properties).toContain('program specified minimum size: 1024 by 680');
    const shrunk = await session.setWindowRect({ width: 800, height: 600 });
    expect([shrunk.width, shrunk.height]).toEqual([1024, 680]);
    await session.setWindowRect({ width: 1360, height: 860 });
  });

  it('answers app_version with the package version', async () => {
    expect(await invoke(session, 'app_version')).toEqual({ resolved: true, value: { version: '0.2.15' }, type: 'object' });
  });

  it('rejects refused and unknown commands with plain texts', async () => {
    const refusals: [string, string][] = [
      ['plugin:window|set_title', 'Command plugin:window|set_title not allowed by ACL'],
      ['plugin:event|emit', 'Command plugin:event|emit not allowed by ACL'],
      ['plugin:updater|check', 'Command plugin:updater|check not allowed by ACL'],
      ['App_version', 'Command App_version not found'],
    ];
    for (const [command, text] of refusals) {
      expect(await invoke(session, command, { title: 'x' })).toEqual({ resolved: false, error: text, type: 'string' });
    }
  });

  it('delivers an event the shell emits to a listener of the lazily loaded event module', async () => {
    const chunk = readdirSync('build/web/assets').find((name) => /^event-[\w-]{8}\.js$/.test(name));
    expect(chunk).toBeDefined();
    const listening = await session.executeAsync<string>(
      `const [chunk, done] = arguments;
       window.__events = [];
       import('/assets/' + chunk)
         .then((events) => events.listen(events.WINDOW_EVENTS.RESIZED, (event) => window.__events.push(event)))
         .then((unlisten) => { window.__unlisten = unlisten; done('listening'); }, (error) => done(String(error)));`,
      [chunk],
    );
    expect(listening).toBe('listening');
    await session.setWindowRect({ width: 1200, height: 800 });
    const events = await until(
      () => session.execute<unknown[]>('return window.__events.length ? window.__events : undefined'),
      'the resize event',
    );
    expect(events.at(-1)).toMatchObject({ event: 'window://resized', payload: { width: 1200, height: 800 } });

    await session.execute('window.__unlisten(); window.__events = [];');
    await session.setWindowRect({ width: 1360, height: 860 });
    await new Promise((done) => setTimeout(done, 300));
    expect(await session.execute('return window.__events')).toEqual([]);
  });

  it('keeps its web data in a directory of the user data folder that only the user can read', async () => {
    await session.execute("localStorage.setItem('e2e-kept', 'yes')");
    expect(statSync(`${HOME}/data/${IDENTIFIER}`).mode & 0o777).toBe(0o700);
  });

  it('shows the embedded page in its window (screenshot under build/)', async () => {
    // The application's script, served from the embedded files, has rendered into the root.
    expect(await session.execute("return document.getElementById('root').childElementCount")).toBeGreaterThan(0);
    execFileSync('import', ['-window', 'root', `${WORK}/window.png`]);
    expect(statSync(`${WORK}/window.png`).size).toBeGreaterThan(0);
  });

  it('exits with code 0 when its window is closed', async () => {
    await session.closeWindow();
    const code = await until(
      async () => (existsSync(EXIT_FILE) ? readFileSync(EXIT_FILE, 'utf8').trim() : undefined),
      'the shell to exit',
    );
    expect(code).toBe('0');
  });

  it('finds its local storage again after a restart', async () => {
    await session.delete();
    session = await openShell(driver, WRAPPER);
    expect(await session.execute("return localStorage.getItem('e2e-kept')")).toBe('yes');
  });
});
