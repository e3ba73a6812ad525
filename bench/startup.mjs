// Start-up of the desktop shell beside a bare WebKitGTK window of our own loading the same web
// build from disk: the time from exec to the page's first finished load, and the peak memory
// (proportional set size) of the whole process tree, WebKit's helper processes included.
// Runs under Xvfb when there is no display.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { descendantsOf } from '../e2e/desktop/procfs.mjs';
import { median } from './lib/report.mjs';
import { needDisplay, runOrExit } from './lib/steps.mjs';

const RUNS = Number(process.env.STARTUP_RUNS ?? 7);
const SETTLE_MS = 1500; // memory is sampled this long after the load, while the page settles
const SAMPLE_MS = 20;

needDisplay();

// A benchmark build of the shell: only it writes the load mark (SHELL_LOAD_MARK_FILE).
const BENCH_BUILD = 'build/native-bench';
runOrExit([
  'cmake',
  '-S',
  '.',
  '-B',
  BENCH_BUILD,
  '-G',
  'Ninja',
  '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
  '-DSHELL_BENCHMARK_BUILD=ON',
]);
runOrExit(['cmake', '--build', BENCH_BUILD, '--target', 'tavrine-vra-desktop', 'startup_bare_window']);

const variants = [
  { name: 'shell', cmd: [resolve(`${BENCH_BUILD}/shell/tavrine-vra-desktop`)] },
  {
    name: 'bare WebKitGTK window',
    cmd: [resolve(`${BENCH_BUILD}/shell/startup_bare_window`), resolve('build/web')],
  },
];

/** The process and all its descendants. */
const processTree = (root) => [root, ...descendantsOf(root)];

function treePssKiB(root) {
  let total = 0;
  for (const pid of processTree(root)) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      total += Number(match?.[1] ?? 0);
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function measure(variant, home) {
  const mark = join(home, 'load-mark');
  rmSync(mark, { force: true });
  const env = {
    ...process.env,
    SHELL_LOAD_MARK_FILE: mark,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
  };
  const started = process.hrtime.bigint(); // CLOCK_MONOTONIC, as the load mark
  const child = spawn(variant.cmd[0], variant.cmd.slice(1), { env, stdio: 'ignore' });
  let peak = 0;
  let loadedAt;
  const deadline = Date.now() + 30_000;
  while (Date.now() < deadline) {
    peak = Math.max(peak, treePssKiB(child.pid));
    if (loadedAt === undefined && existsSync(mark)) {
      const text = readFileSync(mark, 'utf8').trim();
      if (text) loadedAt = Date.now();
    }
    if (loadedAt !== undefined && Date.now() - loadedAt >= SETTLE_MS) break;
    await sleep(SAMPLE_MS);
  }
  const loadNs = existsSync(mark) ? BigInt(readFileSync(mark, 'utf8').trim() || '0') : 0n;
  for (const pid of processTree(child.pid).reverse()) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  if (!loadNs) throw new Error(`${variant.name}: no load within 30 s`);
  return { ms: Number(loadNs - started) / 1e6, mib: peak / 1024 };
}

const results = variants.map(() => ({ ms: [], mib: [] }));
const homes = variants.map(() => mkdtempSync(join(tmpdir(), 'startup-bench-')));
// One warm-up run each (data directories, file cache), then the runs alternate.
for (let run = -1; run < RUNS; run += 1) {
  for (const [index, variant] of variants.entries()) {
    const figures = await measure(variant, homes[index]);
    if (run >= 0) {
      results[index].ms.push(figures.ms);
      results[index].mib.push(figures.mib);
    }
  }
}
for (const home of homes) rmSync(home, { recursive: true, force: true });

console.log(
  `start-up (median of ${RUNS} runs after a warm-up; exec to first page load, peak PSS of the process tree)`,
);
for (const [index, variant] of variants.entries()) {
  console.log(
    `  ${variant.name.padEnd(24)} ${median(results[index].ms).toFixed(0).padStart(6)} ms   ${median(results[index].mib).toFixed(1).padStart(7)} MiB`,
  );
}
const [shell, bare] = results;
console.log(
  `  ratio shell / bare window: time ${(median(shell.ms) / median(bare.ms)).toFixed(3)}, memory ${(median(shell.mib) / median(bare.mib)).toFixed(3)}`,
);
