// The splash screen in the desktop shell: how many frames per second it draws in the shell's own
// window. The shell runs with "--automation" under WebKitGTK's WebDriver (Debian's
// webkit2gtk-driver), which reloads the page for each run and puts the frame probe into it.
// Runs under Xvfb when there is no display.
//
// Should WebKitGTK's web process die during a run (the driver then answers the pending script with
// "Could not parse script result" and drops the session, and a new session on that driver hangs), the
// run is measured again with a fresh driver and shell, and the count of those restarts is printed.
// Such deaths came from the GPU-drawn canvas, which the shell turns off.
import { resolve } from 'node:path';
import { median } from './lib/report.mjs';
import { call, newShellSession, shellHome, startDriver, stopDriver } from './lib/shellDriver.mjs';
import { needDisplay, runOrExit } from './lib/steps.mjs';
import { framesPerSecond, installSplashProbe } from './splash-probe.mjs';

const RUNS = Number(process.env.SPLASH_RUNS ?? 5);
const RESTARTS = 5;

needDisplay();
runOrExit(['scripts/build-native']);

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

const home = shellHome('splash-bench');
const shell = resolve('build/native/shell/tavrine-vra-desktop');

/** A driver with one session on a freshly started shell, whose first splash has been drawn. */
async function openShell() {
  const { driver, base } = await startDriver(home.env);
  try {
    const session = await newShellSession(base, shell);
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
home.remove();

console.log(`splash in the desktop shell (median of ${RUNS} runs after a warm-up; goal: ≥ 30 frames/s)`);
console.log(`  frames per second      ${median(fps).toFixed(1).padStart(6)}`);
if (restarts) console.log(`  (${restarts} run(s) measured again after the web process died)`);
