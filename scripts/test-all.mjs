// Runs every check and test runner in turn, prints each runner's own output, and ends with one
// line that sums them all: "N passed, N failed[, N skipped]". Exits non-zero on any failure.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';

const REPORTS = resolve('build/reports');
mkdirSync(REPORTS, { recursive: true });

const vitestJson = (file) => () => {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  return {
    passed: report.numPassedTests,
    failed: report.numFailedTests,
    skipped: report.numPendingTests + report.numTodoTests,
  };
};

const ctestSummary = (output) => () => {
  const match = output.text.match(/(\d+)% tests passed, (\d+) tests failed out of (\d+)/);
  if (!match) return { passed: 0, failed: /No tests were found/.test(output.text) ? 0 : 1, skipped: 0 };
  const failed = Number(match[2]);
  const skipped = Number(output.text.match(/(\d+) tests? (?:were|was) skipped|Not Run.*?(\d+)/)?.[1] ?? 0);
  return { passed: Number(match[3]) - failed - skipped, failed, skipped };
};

/** A step is a command; `count` turns its report into figures, else it counts as one check. */
const steps = [
  { name: 'lint', cmd: ['npx', 'eslint', '.'] },
  { name: 'format', cmd: ['npx', 'prettier', '--check', '--log-level', 'warn', '.'] },
  { name: 'typecheck', cmd: ['npx', 'tsc', '--noEmit', '-p', 'tsconfig.json'] },
  {
    name: 'unit tests',
    cmd: unitCmd(),
    report: `${REPORTS}/unit.json`,
    count: vitestJson(`${REPORTS}/unit.json`),
  },
  { name: 'web build', cmd: ['scripts/build-web'], gate: 'web' },
  {
    name: 'native build',
    cmd: ['scripts/build-native'],
    needs: 'web',
    gate: 'native',
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'native unit tests',
    cmd: ['ctest', '--test-dir', 'build/native', '--output-on-failure', '-j4'],
    needs: 'native',
    captureCount: ctestSummary,
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'native unit tests under the address and undefined-behaviour sanitizers',
    cmd: ['scripts/test-native-sanitized'],
    needs: 'web',
    captureCount: ctestSummary,
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'desktop end-to-end tests',
    cmd: [
      'scripts/test-desktop',
      '--reporter=default',
      '--reporter=json',
      `--outputFile.json=${REPORTS}/desktop.json`,
    ],
    needs: 'native',
    report: `${REPORTS}/desktop.json`,
    count: vitestJson(`${REPORTS}/desktop.json`),
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'end-to-end tests',
    cmd: e2eCmd(),
    needs: 'web',
    report: `${REPORTS}/e2e.json`,
    count: vitestJson(`${REPORTS}/e2e.json`),
  },
];

function unitCmd() {
  return [
    'npx',
    'vitest',
    'run',
    '--project',
    'unit',
    '--reporter=default',
    '--reporter=json',
    `--outputFile.json=${REPORTS}/unit.json`,
  ];
}

function e2eCmd() {
  return [
    'npx',
    'vitest',
    'run',
    '--project',
    'e2e',
    '--reporter=default',
    '--reporter=json',
    `--outputFile.json=${REPORTS}/e2e.json`,
  ];
}

const totals = { passed: 0, failed: 0, skipped: 0 };
const gates = new Set();

for (const step of steps) {
  if (step.when && !step.when()) continue;
  console.log(`\n=== ${step.name} ===`);
  if (step.needs && !gates.has(step.needs)) {
    console.log(`${step.name}: not run, it needs the ${step.needs} step`);
    totals.failed += 1;
    continue;
  }
  if (step.report) rmSync(step.report, { force: true });
  const capture = Boolean(step.captureCount);
  const started = Date.now();
  const result = spawnSync(step.cmd[0], step.cmd.slice(1), {
    stdio: capture ? ['ignore', 'pipe', 'inherit'] : 'inherit',
    encoding: 'utf8',
    env: process.env,
  });
  const output = { text: result.stdout ?? '' };
  if (capture) process.stdout.write(output.text);
  const ok = result.status === 0;
  if (ok && step.gate) gates.add(step.gate);

  let figures;
  if (step.count && existsSync(step.report)) figures = step.count();
  else if (step.captureCount) figures = step.captureCount(output)();
  else figures = ok ? { passed: 1, failed: 0, skipped: 0 } : { passed: 0, failed: 1, skipped: 0 };
  // A runner that failed without reporting a failed test still fails the run.
  if (!ok && figures.failed === 0) figures.failed = 1;

  for (const key of Object.keys(totals)) totals[key] += figures[key];
  const seconds = Math.round((Date.now() - started) / 1000);
  console.log(`${step.name}: ${figures.passed} passed, ${figures.failed} failed (${seconds} s)`);
}

const skipped = totals.skipped ? `, ${totals.skipped} skipped` : '';
console.log(`\n${totals.passed} passed, ${totals.failed} failed${skipped}`);
process.exit(totals.failed ? 1 : 0);
