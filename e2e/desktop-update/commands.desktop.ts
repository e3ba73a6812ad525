// Self-update inside the real window: a test build of the shell whose update endpoint is a local
// HTTPS server (with the updater's test authority and test signing key) answers the page's
// update_check, sends "update://progress" to a listening page during update_install, and ends
// with exit code 0 once an installer has started.
import { mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { exitCodeOf, invoke, openShell, until, writeWrapper } from '../desktop/shellSession';
import {
  buildUpdateTestShell,
  UPDATE_TEST_BUILD_TIMEOUT,
  UPDATE_TEST_PORT,
  UPDATE_TESTDATA,
} from './updateTestShell.mjs';
import { WebDriver, type Session } from '../desktop/webdriver';

const WORK = resolve('build/desktop-e2e-update');
const WRAPPER = `${WORK}/shell-recording-exit`;
const EXIT_FILE = `${WORK}/exit-code`;

const fixture = (path: string) => readFileSync(`${UPDATE_TESTDATA}/${path}`);
const base64 = (path: string) => fixture(path).toString('base64');

/** The update host: the manifest offers `offered.installer`, served in parts of 5 bytes. */
const offered = { installer: 'setup.exe' };

function startUpdateHost(): Promise<Server> {
  const server = createServer(
    { key: fixture('tls/localhost.key'), cert: fixture('tls/localhost.pem') },
    (request, response) => {
      if (request.url === '/vra-desktop/latest.json') {
        const manifest = {
          version: 'v0.2.16',
          notes: '修复与改进',
          pub_date: '2026-12-01T08:00:00Z',
          platforms: {
            'windows-x86_64': {
              url: `https://127.0.0.1:${UPDATE_TEST_PORT}/dl/${offered.installer}`,
              signature: base64(`minisign/${offered.installer}.minisig`),
            },
          },
        };
        response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(manifest));
        return;
      }
      const installer = fixture(`installers/${offered.installer}`);
      if (request.url !== `/dl/${offered.installer}`) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Length': installer.length });
      const send = (at: number) => {
        if (at >= installer.length) return void response.end();
        response.write(installer.subarray(at, at + 5));
        setTimeout(() => send(at + 5), 20);
      };
      send(0);
    },
  );
  return new Promise((ready) => server.listen(UPDATE_TEST_PORT, '127.0.0.1', () => ready(server)));
}

describe('self-update in the desktop shell', () => {
  let host: Server;
  let driver: WebDriver;
  let session: Session;

  beforeAll(async () => {
    const shell = await buildUpdateTestShell();
    rmSync(WORK, { recursive: true, force: true });
    mkdirSync(`${WORK}/home`, { recursive: true });
    writeWrapper(shell, WRAPPER, EXIT_FILE);
    host = await startUpdateHost();
    driver = await WebDriver.start({
      ...process.env,
      XDG_DATA_HOME: `${WORK}/home/data`,
      XDG_CACHE_HOME: `${WORK}/home/cache`,
    });
    session = await openShell(driver, WRAPPER);
  }, UPDATE_TEST_BUILD_TIMEOUT);

  afterAll(async () => {
    await session?.delete().catch(() => undefined);
    await driver?.stop();
    host?.closeAllConnections();
    host?.close();
  });

  it('answers update_check with the found release, its keys in order', async () => {
    const answer = await invoke(session, 'update_check');
    expect(answer).toEqual({
      resolved: true,
      value: { available: true, current: '0.2.15', notes: '修复与改进', version: '0.2.16' },
      type: 'object',
    });
    expect(Object.keys(answer.value as object)).toEqual(['available', 'current', 'notes', 'version']);
  });

  it('sends rising progress to a listening page, then says why a Windows installer cannot start here', async () => {
    const chunk = readdirSync('build/web/assets').find((name) => /^event-[\w-]{8}\.js$/.test(name));
    const listening = await session.executeAsync<string>(
      `const [chunk, done] = arguments;
       window.__progress = [];
       import('/assets/' + chunk)
         .then((events) => events.listen('update://progress', (event) => window.__progress.push(event.payload.percent)))
         .then(() => done('listening'), (error) => done(String(error)));`,
      [chunk],
    );
    expect(listening).toBe('listening');

    const answer = await invoke(session, 'update_install');
    expect(answer).toEqual({
      resolved: false,
      error: 'RUNTIME: 安装失败: the installer could not be started: Exec format error',
      type: 'string',
    });
    const progress = await until(
      () =>
        session.execute<number[]>('return window.__progress.includes(100) ? window.__progress : undefined'),
      'the last progress event',
    );
    expect(progress.length).toBeGreaterThan(2);
    expect(progress.every((percent, i) => i === 0 || percent > progress[i - 1])).toBe(true);
    expect(progress.at(-1)).toBe(100);
    expect(await invoke(session, 'update_install')).toMatchObject({
      error: 'ARGS_INVALID: 没有待安装的更新（请先 update_check）',
    });
  });

  it('ends with exit code 0 once the installer has started', async () => {
    offered.installer = 'runnable.zip';
    expect(await invoke(session, 'update_check')).toMatchObject({
      resolved: true,
      value: { available: true },
    });
    await session.execute("window.__SHELL_INTERNALS__.invoke('update_install', {}); return true;");
    const code = await exitCodeOf(EXIT_FILE);
    expect(code).toBe('0');
  });
});
