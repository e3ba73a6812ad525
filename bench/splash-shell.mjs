// The splash screen in the desktop shell: how many frames per second it draws in the shell's own
// window. The shell runs with "--automation" under WebKitGTK's WebDriver (Debian's
// webkit2gtk-driver), which reloads the page for each run and puts the frame probe into it.
// Runs under Xvfb when there is no display.
//
// Should WebKitGTK's web process die during a run (the driver then answers the pending script with
// "Could not parse script result" and drops the session, and a new session on that driver hangs), the
// run is measured again with a fresh driver and shell, and the count of those restarts is printed.
// Such deaths came from the GPU-drawn canvas, which the shell turns off.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { once } from 'node:events';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { median } from './lib/report.mjs';
import { needDisplay, runOrExit } from './lib/steps.mjs';
import { framesPerSecond, installSplashProbe } from './splash-probe.mjs';

const RUNS = Number(process.env.SPLASH_RUNS ?? 5);
const RESTARTS = 5;

needDisplay();
runOrExit(['scripts/build-native']);

async function freePort() {
  const server = createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

async function call(url, method, body) {
  const response = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(value)}`);
  return value;
}

async function startDriver(env) {
  const port = await freePort();
  // its own process group, so that stopping it also stops the shell it started
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore', detached: true });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt += 1) {
    if (await call(`${base}/status`, 'GET').catch(() => false)) return { driver, base };
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

// WebDriver runs scripts only in a loaded page, after the page's own splash has started (and, where
// it draws in a worker, after that worker has begun). So this puts the probe in, cuts that splash
// short and starts the application afresh in a new root, a second run of the page's script, whose
// splash the probe sees from its start; it answers the frame times once that splash begins to leave.
const MEASURE = `
  const done = arguments[arguments.length - 1];
  (${installSplashProbe})();
  const entry = document.querySelector('script[type="module"]').src;
  const until = (test, then) => (test() ? then() : setTimeout(() => until(test, then), 50));
  document.querySelector('.splash-skip')?.click();
  until(
    () => !document.querySelector('.splash'),
    () => {
      window.__splashFrames.length = 0;
      const root = document.getElementById('root');
      root.replaceWith(Object.assign(document.createElement('div'), { id: root.id }));
      import(entry + '?run=' + performance.now()).then(
        () => until(() => document.querySelector('.splash-leave'), () => done(window.__splashFrames)),
        (error) => done(String(error)),
      );
    },
  );`;

const home = mkdtempSync(join(tmpdir(), 'splash-bench-'));
const env = { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
const shell = resolve('build/native/shell/tavrine-vra-desktop');

function stopDriver(driver) {
  if (driver.exitCode !== null || driver.signalCode !== null) return Promise.resolve();
  process.kill(-driver.pid, 'SIGTERM');
  return once(driver, 'exit');
}

/** A driver with one session on a freshly started shell, whose first splash has been drawn. */
async function openShell() {
  const { driver, base } = await startDriver(env);
  try {
    const { sessionId } = await call(`${base}/session`, 'POST', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: shell, args: ['--automation'] } },
      },
    });
    const session = `${base}/session/${sessionId}`;
    await call(`${session}/timeouts`, 'POST', { script: 30_000 });
    const page = await call(`${session}/url`, 'GET');
    const measure = async () => {
      await call(`${session}/url`, 'POST', { url: page });
      const times = await call(`${session}/execute/async`, 'POST', { script: MEASURE, args: [] });
      if (!Array.isArray(times)) throw new Error(`The splash was not measured: ${times}`);
      return times;
    };
    await measure(); // the first run warms up
    return { driver, session, measure };
  } catch (error) {
    await stopDriver(driver);
    throw error;
  }
}

const fps = [];
let restarts = 0;
let current;
while (fps.length < RUNS) {
  try {
    current ??= await openShell();
    fps.push(framesPerSecond(await current.measure()));
  } catch (error) {
    if ((restarts += 1) > RESTARTS) throw error;
    if (current) await stopDriver(current.driver);
    current = undefined;
  }
}
await call(current.session, 'DELETE');
await stopDriver(current.driver);
try {
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
} catch {
  // WebKit's helper processes may still be writing their shader cache there; it is only a temp dir
}

console.log(`splash in the desktop shell (median of ${RUNS} runs after a warm-up; goal: ≥ 30 frames/s)`);
console.log(`  frames per second      ${median(fps).toFixed(1).padStart(6)}`);
if (restarts) console.log(`  (${restarts} run(s) measured again after the web process died)`);
