// The shell under a burst of the page's update checks at an update host that takes connections and
// never answers: the shell process's threads, open files and memory at idle, at the busiest moment
// and a while after the last check has failed, for a burst beside its small twin (one check per
// worker). Builds a shell whose update endpoint is the silent host and drives its real window
// through WebKitGTK's WebDriver; runs under Xvfb when there is no display. BURST_CHECKS sets the
// large burst (each round of four checks takes the 30 s connect limit).
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { resolve } from 'node:path';
import { printHead, printRow } from './lib/report.mjs';
import { call, newShellSession, shellHome, startDriver, stopDriver } from './lib/shellDriver.mjs';
import { needDisplay, runOrExit } from './lib/steps.mjs';

const PORT = Number(process.env.BURST_PORT ?? 47861);
const LARGE = Number(process.env.BURST_CHECKS ?? 32);
const SMALL = 4;
const AFTER_MS = 30_000; // how long after the last failure the figures are taken again
const BUILD = 'build/native-bench-burst';

needDisplay();

runOrExit(['scripts/build-web']);
runOrExit(['scripts/build-native', `-DUPDATER_ENDPOINT=https://127.0.0.1:${PORT}/vra-desktop/latest.json`], {
  NATIVE_BUILD_DIR: BUILD,
  NATIVE_TARGET: 'tavrine-vra-desktop',
});
const SHELL = resolve(`${BUILD}/shell/tavrine-vra-desktop`);

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The silent host: it takes every connection, drops what arrives and never answers.
const held = new Set();
let busiest = 0;
const host = createServer((socket) => {
  held.add(socket);
  busiest = Math.max(busiest, held.size);
  socket.on('data', () => {});
  socket.on('error', () => {});
  socket.on('close', () => held.delete(socket));
});
await new Promise((done) => host.listen({ port: PORT, host: '127.0.0.1', backlog: 4096 }, done));

/** Threads, open files and resident memory (MB) of process `pid`. */
function load(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return {
    threads: Number(status.match(/^Threads:\s+(\d+)/m)[1]),
    files: readdirSync(`/proc/${pid}/fd`).length,
    memory: Number(status.match(/^VmRSS:\s+(\d+)/m)[1]) / 1024,
  };
}

/** One shell, one burst of `checks` update checks from its page; answers its figures. */
async function burst(checks) {
  const home = shellHome('burst');
  const { driver, base } = await startDriver(home.env);
  try {
    const session = await newShellSession(base, SHELL);
    const run = (script, args = []) => call(`${session}/execute/sync`, 'POST', { script, args });
    const ready = "return document.readyState === 'complete' && !!window.__SHELL_INTERNALS__";
    for (let i = 0; i < 300 && !(await run(ready).catch(() => false)); i += 1) await sleep(100);
    const tasks = readdirSync(`/proc/${driver.pid}/task`);
    const shell = Number(
      readFileSync(`/proc/${driver.pid}/task/${tasks[0]}/children`, 'utf8').trim().split(' ')[0],
    );
    await sleep(5000);

    const idle = load(shell);
    const peak = { ...idle };
    busiest = 0;
    const started = Date.now();
    await run(
      `window.__settled = 0;
       for (let i = 0; i < arguments[0]; i += 1) {
         const settle = () => { window.__settled += 1; };
         window.__SHELL_INTERNALS__.invoke('update_check', {}).then(settle, settle);
       }`,
      [checks],
    );
    while ((await run('return window.__settled')) < checks) {
      const now = load(shell);
      for (const key of Object.keys(peak)) peak[key] = Math.max(peak[key], now[key]);
      await sleep(500);
    }
    const answered = (Date.now() - started) / 1000;
    await sleep(AFTER_MS);
    const after = load(shell);
    await call(session, 'DELETE').catch(() => undefined);
    return { idle, peak, after, answered, transfers: busiest };
  } finally {
    await stopDriver(driver);
    home.remove();
  }
}

const small = await burst(SMALL);
const large = await burst(LARGE);
host.close();
for (const socket of held) socket.destroy();

printHead(
  `Update checks at a silent host (one shell per burst; figures ${AFTER_MS / 1000} s after the last failure)`,
  `${LARGE} checks`,
  `${SMALL} checks`,
);
printRow(
  'seconds until every check has failed',
  [large.answered],
  [small.answered],
  'rounds of four, 30 s each',
);
printRow(
  'transfers open at once at the host',
  [large.transfers],
  [small.transfers],
  'the ceiling, 4, in both',
);
for (const [key, what] of [
  ['threads', 'threads'],
  ['files', 'open files'],
  ['memory', 'resident memory (MB)'],
]) {
  printRow(`${what} at idle`, [large.idle[key]], [small.idle[key]], '');
  printRow(`${what} at the busiest`, [large.peak[key]], [small.peak[key]], 'the same in both');
  printRow(`${what} after`, [large.after[key]], [small.after[key]], 'back at idle (threads, files)');
}
