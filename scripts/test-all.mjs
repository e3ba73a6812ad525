// Runs every check and test runner in turn, prints each runner's own output, and ends with one
// line that sums them all: "N passed, N failed[, N skipped]". Exits non-zero on any failure.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { availableParallelism } from 'node:os';
import { resolve } from 'node:path';

const REPORTS = resolve('build/reports');

/** A port free on loopback now, for a server the tests start. */
function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(String(port)));
    });
  });
}

// The servers the tests start listen on ports of this run's own, unless given: two runs on one
// machine (two clones, or a run beside a developer's) never meet on a fixed port.
for (const name of ['STUB_PORT', 'WEB_PORT', 'VOICE_HARNESS_PORT', 'UPDATE_TEST_PORT']) {
  process.env[name] ??= await freePort();
}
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

/**
 * A step is a command; `count` turns its report into figures, else it counts as one check. Steps of
 * one lane run in turn and the lanes side by side; a step that `needs` a gate waits for the step that
 * opens it, and is not run when that step failed.
 */
const steps = [
  { name: 'lint', lane: 'checks', cmd: ['npx', 'eslint', '.'] },
  { name: 'format', lane: 'checks', cmd: ['npx', 'prettier', '--check', '--log-level', 'warn', '.'] },
  { name: 'typecheck', lane: 'checks', cmd: ['npx', 'tsc', '--noEmit', '-p', 'tsconfig.json'] },
  {
    name: 'unit tests',
    lane: 'checks',
    cmd: unitCmd(),
    report: `${REPORTS}/unit.json`,
    count: vitestJson(`${REPORTS}/unit.json`),
  },
  { name: 'web build', lane: 'desktop', cmd: ['scripts/build-web'], gate: 'web' },
  {
    name: 'native build',
    lane: 'desktop',
    cmd: ['scripts/build-native'],
    needs: 'web',
    gate: 'native',
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'native unit tests',
    lane: 'desktop',
    cmd: ['ctest', '--test-dir', 'build/native', '--output-on-failure', `-j${availableParallelism()}`],
    needs: 'native',
    captureCount: ctestSummary,
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'native unit tests under the address and undefined-behaviour sanitizers',
    lane: 'sanitized',
    cmd: ['scripts/test-native-sanitized'],
    needs: 'web',
    captureCount: ctestSummary,
    when: () => existsSync('shell/CMakeLists.txt'),
  },
  {
    name: 'desktop end-to-end tests',
    lane: 'desktop',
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
    lane: 'browser',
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

/** One promise per gate, settled with whether the step that opens it passed. */
const gates = new Map();
const opened = (gate) => {
  if (!gates.has(gate)) {
    let settle;
    const promise = new Promise((resolve) => (settle = resolve));
    gates.set(gate, { promise, settle });
  }
  return gates.get(gate);
};

/** Runs a command with its output gathered, so that steps running side by side never interleave. */
function spawnGathered(cmd) {
  return new Promise((resolve) => {
    const child = spawn(cmd[0], cmd.slice(1), { stdio: ['ignore', 'pipe', 'pipe'], env: process.env });
    const out = [];
    const all = [];
    child.stdout.on('data', (chunk) => (out.push(chunk), all.push(chunk)));
    child.stderr.on('data', (chunk) => all.push(chunk));
    child.on('error', (error) => all.push(Buffer.from(`${error.message}\n`)));
    child.on('close', (status) =>
      resolve({ status, stdout: Buffer.concat(out).toString(), text: Buffer.concat(all).toString() }),
    );
  });
}

function figuresOf(step, ok, stdout) {
  let figures;
  if (step.count && existsSync(step.report)) figures = step.count();
  else if (step.captureCount) figures = step.captureCount({ text: stdout })();
  else figures = ok ? { passed: 1, failed: 0, skipped: 0 } : { passed: 0, failed: 1, skipped: 0 };
  // A runner that failed without reporting a failed test still fails the run.
  if (!ok && figures.failed === 0) figures.failed = 1;
  return figures;
}

async function runStep(step) {
  if (step.when && !step.when()) {
    if (step.gate) opened(step.gate).settle(false);
    return;
  }
  const ready = step.needs ? await opened(step.needs).promise : true;
  let block;
  let figures;
  const started = Date.now();
  if (!ready) {
    block = `${step.name}: not run, it needs the ${step.needs} step\n`;
    figures = { passed: 0, failed: 1, skipped: 0 };
  } else {
    if (step.report) rmSync(step.report, { force: true });
    const result = await spawnGathered(step.cmd);
    const ok = result.status === 0;
    figures = figuresOf(step, ok, result.stdout);
    block = result.text;
  }
  if (step.gate) opened(step.gate).settle(figures.failed === 0 && ready);
  for (const key of Object.keys(totals)) totals[key] += figures[key];
  const seconds = Math.round((Date.now() - started) / 1000);
  process.stdout.write(`\n=== ${step.name} ===\n${block}`);
  console.log(`${step.name}: ${figures.passed} passed, ${figures.failed} failed (${seconds} s)`);
}

/** The steps of a lane run in turn; the lanes run side by side, meeting only at their gates. */
const lanes = [...new Set(steps.map((step) => step.lane))].map((lane) =>
  steps.filter((step) => step.lane === lane),
);
await Promise.all(
  lanes.map(async (lane) => {
    for (const step of lane) await runStep(step);
  }),
);

const skipped = totals.skipped ? `, ${totals.skipped} skipped` : '';
console.log(`\n${totals.passed} passed, ${totals.failed} failed${skipped}`);
process.exit(totals.failed ? 1 : 0);
