// The splash screen in Chromium (Debian's, headless, through playwright-core): its frames per
// second and the share of the page's main thread spent while it animates: the DevTools Protocol's
// task duration (and the thread's CPU time, which a machine busy with other work inflates less)
// over the wall time of a window that starts at its first frame and ends before its last.
import { preview } from 'vite';
import { launchChromium } from '../e2e/chromium.mjs';
import { WEB_PORT } from '../e2e/ports.mjs';
import { median } from './lib/report.mjs';
import { framesPerSecond, installSplashProbe } from './splash-probe.mjs';

const RUNS = Number(process.env.SPLASH_RUNS ?? 5);
const WINDOW_MS = 3500; // within the five seconds of drawing, also when the first frame is seen late
const VIEWPORT = { width: 1360, height: 860 }; // the desktop shell's main window

const server = await preview({
  configFile: 'vite.config.ts',
  logLevel: 'warn',
  preview: { host: '127.0.0.1', port: WEB_PORT },
});
const url = server.resolvedUrls.local[0];
const browser = await launchChromium();

async function measure() {
  const context = await browser.newContext({ viewport: VIEWPORT, locale: 'zh-CN' });
  const page = await context.newPage();
  await page.addInitScript(installSplashProbe);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = async () => {
    const { metrics: list } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(list.map(({ name, value }) => [name, value]));
  };
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.__splashFrames.length > 0, null, { polling: 50 });
  const first = await metrics();
  await new Promise((done) => setTimeout(done, WINDOW_MS));
  const last = await metrics();
  await page.waitForFunction(() => !document.querySelector('.splash:not(.splash-leave)'), null, {
    polling: 100,
  });
  const times = await page.evaluate(() => window.__splashFrames);
  await context.close();
  const wall = last.Timestamp - first.Timestamp;
  return {
    fps: framesPerSecond(times),
    busy: (last.TaskDuration - first.TaskDuration) / wall,
    cpu: (last.ThreadTime - first.ThreadTime) / wall,
  };
}

const runs = [];
for (let run = -1; run < RUNS; run += 1) {
  const figures = await measure();
  if (run >= 0) runs.push(figures); // the first run warms up
}
await browser.close();
await server.close();

console.log(`splash in Chromium (median of ${RUNS} runs after a warm-up; goal: main thread ≤ 20 %)`);
console.log(
  `  frames per second      ${median(runs.map((r) => r.fps))
    .toFixed(1)
    .padStart(6)}`,
);
const percent = (key) => `${(median(runs.map((r) => r[key])) * 100).toFixed(1).padStart(6)} %`;
console.log(`  main-thread share      ${percent('busy')}   (its tasks' wall time)`);
console.log(`  main-thread CPU        ${percent('cpu')}   (its CPU time; less swayed by other load)`);
