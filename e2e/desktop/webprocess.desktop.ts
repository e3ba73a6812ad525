// The shell's page outlives its web process: when WebKit's web process dies, the shell loads the
// page again in a new one, so that the window does not stay blank; a page that keeps dying is left.
// And what once killed it, workers drawing on canvases handed to them, no longer does.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { childrenOf, endProcessGroup, runs } from './processTree';
import { openShell, until, writeWrapper } from './shellSession';
import { WebDriver } from './webdriver';

const SHELL = resolve('build/native/shell/tavrine-vra-desktop');
const WORK = resolve('build/desktop-webprocess');
const RELOADS = 3; // per minute
// A web process killed in its first moments, before it has told WebKit who it is, takes the whole
// shell down inside WebKit; each is given time to start and load the page first.
const SETTLE_MS = 3000;

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The shell's web process: its child running WebKitWebProcess, if any. */
const webProcessOf = (shell: number): number | undefined =>
  childrenOf(shell).find((child) => runs(child, 'WebKitWebProcess'));

// Workers that draw on canvases handed over to them, started and ended one after another (the splash
// draws in such a worker). With the GPU drawing the canvas, WebKitGTK's web process died on an
// assertion in the worker's thread within about a hundred of them.
const CANVAS_WORKERS = `
  const done = arguments[arguments.length - 1];
  const drawing = 'let context, frame = 0;' +
    'const draw = (now) => { context.clearRect(0, 0, 1200, 800); for (let i = 0; i < 200; i += 1) {' +
    'const x = (i * 5) % 1200, y = (i * 3 + now / 10) % 800, glow = context.createRadialGradient(x, y, 0, x, y, 20);' +
    'glow.addColorStop(0, "rgba(255, 200, 100, 0.8)"); glow.addColorStop(1, "rgba(0, 0, 0, 0)");' +
    'context.fillStyle = glow; context.beginPath(); context.arc(x, y, 20, 0, 7); context.fill(); }' +
    'frame = requestAnimationFrame(draw); };' +
    'onmessage = ({ data }) => { context = data.getContext("2d"); frame = requestAnimationFrame(draw); };';
  const source = URL.createObjectURL(new Blob([drawing], { type: 'text/javascript' }));
  (async () => {
    for (let round = 0; round < arguments[0]; round += 1) {
      const canvas = Object.assign(document.createElement('canvas'), { width: 1200, height: 800 });
      canvas.style.cssText = 'position: fixed; inset: 0; width: 100vw; height: 100vh; z-index: 1000';
      document.body.append(canvas);
      const worker = new Worker(source);
      const offscreen = canvas.transferControlToOffscreen();
      worker.postMessage(offscreen, [offscreen]);
      await new Promise((next) => setTimeout(next, 10 + Math.random() * 50));
      worker.terminate();
      canvas.remove();
    }
    done(document.readyState);
  })();`;

let shell: ChildProcess | undefined;
/** Ends the first test's shell, which outlives its page, and its helpers before its files are removed. */
const endShell = async () => {
  if (shell?.pid !== undefined) await endProcessGroup(shell.pid);
  shell = undefined;
};
afterAll(async () => {
  await endShell();
  rmSync(WORK, { recursive: true, force: true });
});

it('loads the page again when its web process dies, but not without end', async () => {
  rmSync(WORK, { recursive: true, force: true });
  shell = spawn(SHELL, [], {
    env: { ...process.env, XDG_DATA_HOME: `${WORK}/data`, XDG_CACHE_HOME: `${WORK}/cache` },
    stdio: ['ignore', 'ignore', 'pipe'],
    // A process group of its own, which WebKit's helpers join.
    detached: true,
  });
  let log = '';
  shell.stderr!.on('data', (chunk) => (log += chunk));
  const reloadsLogged = () => log.match(/web process crashed; loading it again/g)?.length ?? 0;
  const pid = shell.pid!;

  let web = await until(async () => webProcessOf(pid), 'the first web process');
  for (let crash = 1; crash <= RELOADS; crash += 1) {
    await sleep(SETTLE_MS);
    process.kill(web, 'SIGKILL');
    const dead = web;
    web = await until(async () => {
      const next = webProcessOf(pid);
      return next !== dead ? next : undefined;
    }, `a new web process after crash ${crash}`);
    // The shell's line may reach us after the new process shows.
    await until(async () => (reloadsLogged() >= crash ? true : undefined), `the shell to report crash ${crash}`);
    expect(reloadsLogged()).toBe(crash);
  }

  await sleep(SETTLE_MS);
  process.kill(web, 'SIGKILL');
  await until(async () => (log.includes('keeps ending') ? true : undefined), 'the shell to give up');
  expect(webProcessOf(pid)).toBeUndefined();
  expect(shell.exitCode).toBeNull(); // the shell itself keeps running
  await endShell();
});

it('keeps its web process while workers that draw on canvases handed to them come and go', async () => {
  rmSync(WORK, { recursive: true, force: true });
  mkdirSync(WORK, { recursive: true });
  const wrapper = `${WORK}/shell`;
  writeWrapper(SHELL, wrapper, `${WORK}/exit-code`);
  const driver = await WebDriver.start({ ...process.env, XDG_DATA_HOME: `${WORK}/data`, XDG_CACHE_HOME: `${WORK}/cache` });
  try {
    const session = await openShell(driver, wrapper);
    // A page whose web process died answers nothing: the driver drops the session instead.
    expect(await session.executeAsync<string>(CANVAS_WORKERS, [200])).toBe('complete');
    await session.delete();
  } finally {
    await driver.stop();
  }
});
