// The built shell's real window with its embedded page, driven through WebKitGTK's WebDriver
// under Xvfb (run by scripts/test-desktop).
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { inTime } from '../inTime';
import { DESKTOP_TEST_MS } from './testLimit';
import { exitCodeOf, invoke, openShell, pageLoaded, until, writeWrapper, type Answer } from './shellSession';
import { WebDriver, type Session } from './webdriver';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const WORK = resolve('build/desktop-e2e');
const HOME = `${WORK}/home`;
const EXIT_FILE = `${WORK}/exit-code`;
const WRAPPER = `${WORK}/shell-recording-exit`;
const IDENTIFIER = 'cn.halvenmoor.tavrine.vra';
const TITLE = '澄枢 · 协同经营版';
const OPENED = `${WORK}/opened-in-browser`;
const LOAD_MARK = `${WORK}/load-mark`;
const ENV = {
  ...process.env,
  SHELL_LOAD_MARK_FILE: LOAD_MARK, // read by benchmark builds only
  XDG_DATA_HOME: `${HOME}/data`,
  XDG_CACHE_HOME: `${HOME}/cache`,
  XDG_CONFIG_HOME: `${HOME}/config`,
};

/** A restart's limit, within the test's own: it fails naming its step before the runner fails it. */
const RESTART_MS = DESKTOP_TEST_MS - 10_000;

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The system browser of the test's home: it records each address it is asked to open. */
function installRecordingBrowser() {
  const recorder = `${WORK}/browser`;
  writeFileSync(recorder, `#!/bin/sh\necho "$1" >> '${OPENED}'\n`);
  chmodSync(recorder, 0o755);
  mkdirSync(`${HOME}/data/applications`, { recursive: true });
  mkdirSync(`${HOME}/config`, { recursive: true });
  writeFileSync(
    `${HOME}/data/applications/recording-browser.desktop`,
    `[Desktop Entry]\nType=Application\nName=Recording browser\nExec=${recorder} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  writeFileSync(
    `${HOME}/config/mimeapps.list`,
    '[Default Applications]\nx-scheme-handler/http=recording-browser.desktop\nx-scheme-handler/https=recording-browser.desktop\n',
  );
}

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
    installRecordingBrowser();
    writeFileSync(LOAD_MARK, 'untouched\n');
    driver = await WebDriver.start(ENV);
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

  it('rejects refused and unknown commands with plain texts, whatever script posts them, and answers the next call', async () => {
    const cut = `Command ${'x'.repeat(256)}… not found`;
    // [through the bridge script's invoke or posted straight to the shell's handler, the command name
    // and the arguments (posted: their JSON text) as page script, the rejection]
    const refusals: ['invoke' | 'post', string, string, string][] = [
      ['invoke', "'plugin:window|set_title'", "{ title: 'x' }", 'Command plugin:window|set_title not allowed by ACL'],
      ['invoke', "'plugin:event|emit'", "{ title: 'x' }", 'Command plugin:event|emit not allowed by ACL'],
      ['invoke', "'plugin:updater|check'", "{ title: 'x' }", 'Command plugin:updater|check not allowed by ACL'],
      ['invoke', "'App_version'", "{ title: 'x' }", 'Command App_version not found'],
      ['invoke', "'app_version\\0x'", '{}', 'Command app_version\\u0000x not found'],
      ['invoke', "'update_install\\uD800x'", '{}', 'Command update_install\\ud800x not found'],
      ['post', "'app_version\\0x'", "'{}'", 'Command app_version\\u0000x not found'],
      ['post', "'app_version'", "'{}\\0junk'", 'invalid command message'],
      ['post', "'plugin:event|listen'", `'{"event":"window://resized","handler":5}\\0 not json'`, 'invalid command message'],
      [
        'post',
        "'app_version'",
        "'['.repeat(4e6) + ']'.repeat(4e6)",
        'invalid arguments for app_version: they are nested deeper than 1000 levels',
      ],
      ['post', "'x'.repeat(300)", "'{}'", cut],
      ['post', "'x'.repeat(20 * 1024 * 1024)", "'{}'", cut],
      [
        'post',
        "'app_version'",
        "'x'.repeat(20 * 1024 * 1024)",
        'invalid arguments for app_version: their JSON text is longer than 16 MiB (16777216 characters)',
      ],
    ];
    const answers = await session.executeAsync<Answer[]>(
      `const done = arguments[0];
       const post = (cmd, args) =>
         window.webkit.messageHandlers.shell.postMessage({ cmd, args }).then((answer) => {
           const reply = JSON.parse(answer);
           return reply.ok ? reply.value : Promise.reject(reply.error);
         });
       const calls = [${refusals.map(([via, name, args]) => `[${via === 'post' ? 'post' : 'window.__SHELL_INTERNALS__.invoke'}, () => ${name}, () => (${args})]`).join(', ')}];
       Promise.all(
         calls.map(([call, name, args]) =>
           call(name(), args()).then(
             (value) => ({ resolved: true, value, type: typeof value }),
             (error) => ({ resolved: false, error, type: typeof error }),
           ),
         ),
       ).then(done);`,
    );
    expect(answers).toEqual(refusals.map(([, , , error]) => ({ resolved: false, error, type: 'string' })));
    expect(await invoke(session, 'app_version')).toMatchObject({ resolved: true, value: { version: '0.2.15' } });
  });

  it('settles every call with a plain text when its command name is unreadable or too long or its arguments are not JSON data of at most 16 MiB, and answers the next call', async () => {
    const tooLarge = 'invalid arguments for app_version: their JSON text is longer than 16 MiB (16777216 characters)';
    // [command name, arguments] as page script, and how the call settles.
    const cases: [string, string, Partial<Answer>][] = [
      ["'app_version'", '() => 1', { error: 'invalid arguments for app_version: the arguments are a function' }],
      ["'app_version'", '{ version() {} }', { error: 'invalid arguments for app_version: "version" is a function' }],
      ["'app_version'", 'deep', { error: 'invalid arguments for app_version: they are nested deeper than 1000 levels' }],
      ["'app_version'", "'x'.repeat(16 * 1024 * 1024 - 1)", { error: tooLarge }],
      ["'app_version'", 'new Array(1e8)', { error: tooLarge }],
      ["'app_version'", "new Array(100).fill('y'.repeat(1e6))", { error: tooLarge }],
      ["'app_version'", "{ text: 'x'.repeat(16 * 1024 * 1024 - 11) }", { resolved: true, value: { version: '0.2.15' } }],
      ['Object.create(null)', '{}', { error: expect.stringMatching(/^invalid command name: \S/) }],
      ["'x'.repeat(257)", '{}', { error: 'invalid command name: it is longer than 256 characters' }],
      ["({ toString() { throw new Error('no name'); } })", '{}', { error: 'invalid command name: no name' }],
      ["({ toString() { throw { get message() { throw 1; } }; } })", '{}', { error: 'invalid command name: an error without a readable message' }],
    ];
    const answers = await session.executeAsync<Answer[]>(
      `const done = arguments[0];
       const deep = {};
       let level = deep;
       for (let i = 0; i < 100000; i += 1) level = level.next = {};
       const calls = [${cases.map(([name, args]) => `[() => ${name}, () => (${args})]`).join(', ')}].map(([name, args]) => {
         try {
           return window.__SHELL_INTERNALS__.invoke(name(), args()).then(
             (value) => ({ resolved: true, value, type: typeof value }),
             (error) => ({ resolved: false, error, type: typeof error }),
           );
         } catch (thrown) {
           return { thrown: String(thrown) };
         }
       });
       Promise.all(calls).then(done);`,
    );
    expect(answers).toEqual(
      cases.map(([, , answer]) =>
        answer.resolved ? { ...answer, type: 'object' } : { resolved: false, type: 'string', ...answer },
      ),
    );
    expect(await invoke(session, 'app_version', { nested: [{ a: [1, null, 'x'] }] })).toMatchObject({ resolved: true });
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

  it('gives the callbacks of a reloaded page ids that no callback of the earlier page had', async () => {
    const register = 'return [1, 2, 3].map(() => window.__SHELL_INTERNALS__.transformCallback(() => undefined))';
    const earlier = await session.execute<number[]>(register);
    await session.execute('location.reload()');
    await until(
      async () => ((await session.execute<boolean>("return document.readyState === 'complete'")) ? true : undefined),
      'the reloaded page',
    );
    const next = await session.execute<number[]>(register);
    expect(next.filter((id) => earlier.includes(id))).toEqual([]);
    expect(next.every((id) => Number.isSafeInteger(id) && id > 0)).toBe(true);
  });

  it('carries out no call of a page that has been reloaded: a listen queued behind a long call reaches no handler of the next page', async () => {
    const oldHandler = 424242;
    await session.execute(
      `const [handler] = arguments;
       const shell = window.__SHELL_INTERNALS__;
       shell.invoke('app_version', { padding: 'x'.repeat(16 * 1024 * 1024 - 100) });
       shell.invoke('plugin:event|listen', { event: 'window://resized', handler });
       location.reload();`,
      [oldHandler],
    );
    await pageLoaded(session, 'the reloaded page');
    // The next page's callback that happens to carry the old handler's id, and a listener of its own.
    const listening = await session.executeAsync<string>(
      `const [handler, done] = arguments;
       const shell = window.__SHELL_INTERNALS__;
       window.__stale = [];
       window.__own = [];
       const random = crypto.getRandomValues;
       crypto.getRandomValues = (array) => { array[0] = 0; array[1] = handler; return array; };
       const sameId = shell.transformCallback((event) => window.__stale.push(event));
       crypto.getRandomValues = random;
       const own = shell.transformCallback((event) => window.__own.push(event));
       shell.invoke('plugin:event|listen', { event: 'window://resized', handler: own }).then(
         () => done(sameId === handler ? 'listening' : 'the callback got id ' + sameId),
         (error) => done(String(error)),
       );`,
      [oldHandler],
    );
    expect(listening).toBe('listening');
    await session.setWindowRect({ width: 1200, height: 800 });
    await until(() => session.execute<boolean>('return window.__own.length > 0 || undefined'), 'the resize event');
    await session.setWindowRect({ width: 1360, height: 860 });
    await until(() => session.execute<boolean>('return window.__own.length > 1 || undefined'), 'the second resize event');
    expect(await session.execute('return window.__stale')).toEqual([]);
  });

  it('stays on its own origin when the page tries to navigate away', async () => {
    await session.execute("location.href = 'https://example.com/elsewhere'");
    await sleep(500);
    expect(await session.execute('return location.href')).toBe('app://localhost/index.html');
  });

  it('opens links to a new browsing context in the system browser, https addresses only', async () => {
    await session.execute(
      `arguments[0].forEach(([id, href], row) => {
         const link = Object.assign(document.createElement('a'), { id, href, target: '_blank', textContent: id });
         link.style.cssText = 'position:fixed;left:20px;z-index:2147483647;font-size:24px;background:#fff;top:' + (20 + 50 * row) + 'px';
         document.body.append(link);
       });`,
      [
        [
          ['plain', 'http://example.com/plain'],
          ['secure', 'https://example.com/secure'],
        ],
      ],
    );
    await session.click('#plain');
    await session.click('#secure');
    // The recorder appends a whole line: the file can exist, still empty, a moment before it.
    const opened = await until(async () => {
      const text = existsSync(OPENED) ? readFileSync(OPENED, 'utf8') : '';
      return text.endsWith('\n') ? text : undefined;
    }, 'the browser');
    await sleep(500);
    expect(readFileSync(OPENED, 'utf8')).toBe(opened);
    expect(opened).toBe('https://example.com/secure\n');
    expect(await session.execute('return location.href')).toBe('app://localhost/index.html');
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
    expect(readFileSync(LOAD_MARK, 'utf8')).toBe('untouched\n');
  });

  it('exits with code 0 when its window is closed', async () => {
    await session.closeWindow();
    const code = await exitCodeOf(EXIT_FILE);
    expect(code).toBe('0');
  });

  it('finds its local storage again after a restart', () =>
    inTime(RESTART_MS, async (at) => {
      at('ending the session of the closed window');
      await session.delete();
      at('starting the shell again');
      session = await openShell(driver, WRAPPER);
      at('reading the kept key');
      expect(await session.execute("return localStorage.getItem('e2e-kept')")).toBe('yes');
    }));
});
