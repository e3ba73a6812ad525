// The desktop shell's own window, driven through WebKitGTK's WebDriver (Debian's webkit2gtk-driver)
// for the benchmarks that measure the shell: the driver, a session on a shell it starts with
// "--automation", and the page of that session as the browser benchmarks' helpers use a page.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** A WebDriver request; answers the answer's value, or fails with it. */
export async function call(url, method, body) {
  const response = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(value)}`);
  return value;
}

async function freePort() {
  const server = createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

/**
 * Data and cache folders of their own for the shells of one benchmark, so that none starts from
 * what an earlier one stored: `env` to start the driver with, `remove()` once done.
 */
export function shellHome(name) {
  const home = mkdtempSync(join(tmpdir(), `${name}-`));
  return {
    env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') },
    remove() {
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
      } catch {
        // WebKit's helper processes may still be writing their shader cache there; it is only a temp dir
      }
    },
  };
}

/** Starts WebKitWebDriver with `env`, in a process group of its own with the shell it starts. */
export async function startDriver(env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore', detached: true });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt += 1) {
    if (await call(`${base}/status`, 'GET').catch(() => false)) return { driver, base };
    await new Promise((done) => setTimeout(done, 100));
  }
  process.kill(-driver.pid, 'SIGTERM');
  throw new Error('WebKitWebDriver did not start');
}

/** Stops the driver and the shell it started. */
export function stopDriver(driver) {
  if (driver.exitCode !== null || driver.signalCode !== null) return Promise.resolve();
  process.kill(-driver.pid, 'SIGTERM');
  return once(driver, 'exit');
}

/** A session on a shell started from `binary`: answers its URL, scripts allowed `scriptMs` each. */
export async function newShellSession(base, binary, scriptMs = 30_000) {
  const { sessionId } = await call(`${base}/session`, 'POST', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
  });
  const session = `${base}/session/${sessionId}`;
  await call(`${session}/timeouts`, 'POST', { script: scriptMs });
  return session;
}

// Runs a function given as its source with one argument and hands back what it settles with.
const EVALUATE = `
  const [source, arg, done] = arguments;
  Promise.resolve()
    .then(() => (0, eval)('(' + source + ')')(arg))
    .then(
      (value) => done({ value: value === undefined ? null : value }),
      (failure) => done({ failure: String((failure && failure.message) || failure) }),
    );`;

/**
 * The page of `session` as the browser benchmarks' helpers use one: `evaluate(fn, arg)` runs `fn` in
 * the page and answers what it settles with, as a page of the browser does.
 */
export const shellPage = (session) => ({
  async evaluate(fn, arg) {
    const answer = await call(`${session}/execute/async`, 'POST', {
      script: EVALUATE,
      args: [fn.toString(), arg],
    });
    if (answer.failure !== undefined) throw new Error(answer.failure);
    return answer.value;
  },
});
