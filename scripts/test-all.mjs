// Runs every check and test runner in turn, prints each runner's own output, and ends with one
// line that sums them all: "N passed, N failed[, N skipped]". Exits non-zero on any failure.
import { existsSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { availableParallelism } from 'node:os';
import { resolve } from 'node:path';
import { runLanes } from './run-lanes.mjs';
import { ctestFigures, sumFigures, vitestFigures } from './runner-figures.mjs';
import { BROWSER_PROJECTS, browserReport } from './browser-projects.mjs';

const REPORTS = resolve('build/reports');
const BROWSER_REPORTS = BROWSER_PROJECTS.map((project) => browserReport(REPORTS, project));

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

/**
 * A step is a command; `figures` reads its runner's figures, else it counts as one check. Steps of
 * one lane run in turn and the lanes side by side; a step that `needs` a gate waits for the step that
 * opens it (or the steps that open each of a list of gates), and is not run when one of them failed.
 */
const steps = [
  // Each check is a lane of its own: they use one core each (the unit tests several) and wait for
  // nothing, so none of them holds up another. The short ones, and the sanitized build, which has
  // time to spare, yield the processor to the lanes that take longest: the shell build that the
  // desktop tests wait for, the unit tests and the browser tests.
  { name: 'lint', lane: 'lint', cmd: yielding(['npx', 'eslint', '.']) },
  { name: 'folder circles', lane: 'format', cmd: ['node', 'scripts/folder-cycles.mjs'] },
  {
    name: 'format',
    lane: 'format',
    cmd: yielding(['npx', 'prettier', '--check', '--log-level', 'warn', '.']),
  },
  { name: 'typecheck', lane: 'typecheck', cmd: yielding(['npx', 'tsc', '--noEmit', '-p', 'tsconfig.json']) },
  {
    name: 'unit tests',
    lane: 'unit',
    cmd: unitCmd(),
    report: `${REPORTS}/unit.json`,
    figures: () => vitestFigures(`${REPORTS}/unit.json`),
  },
  { name: 'web build', lane: 'desktop', cmd: ['scripts/build-web'], gate: 'web' },
  // The desktop tests wait for the shell alone. The self-update tests' shell (the same build with
  // other settings) and the unit tests' executables build after it, beside the desktop tests.
  {
    name: 'shell build',
    lane: 'desktop',
    cmd: ['env', 'NATIVE_TARGET=tavrine-vra-desktop', 'scripts/build-native'],
    needs: 'web',
    gate: 'shell',
    when: hasShell,
  },
  desktopTests('desktop', 'shell'),
  desktopTests('desktop-update', 'update shell'),
  {
    name: 'self-update test shell build',
    lane: 'native',
    cmd: ['node', 'e2e/desktop-update/updateTestShell.mjs'],
    needs: 'shell',
    gate: 'update shell',
    when: hasShell,
  },
  {
    name: 'native build',
    lane: 'native',
    cmd: yielding(['scripts/build-native']),
    needs: 'shell',
    gate: 'native',
    when: hasShell,
  },
  {
    name: 'native unit tests',
    lane: 'native',
    cmd: ['ctest', '--test-dir', 'build/native', '--output-on-failure', `-j${availableParallelism()}`],
    needs: 'native',
    figures: ({ stdout }) => ctestFigures(stdout),
    when: hasShell,
  },
  {
    name: 'native unit tests under the address and undefined-behaviour sanitizers',
    lane: 'sanitized',
    cmd: yielding(['scripts/test-native-sanitized']),
    needs: 'web',
    figures: ({ stdout }) => ctestFigures(stdout),
    when: hasShell,
  },
  {
    name: 'end-to-end tests',
    lane: 'browser',
    cmd: ['node', 'scripts/test-browser.mjs', REPORTS],
    needs: 'web',
    report: BROWSER_REPORTS,
    figures: () => sumFigures(BROWSER_REPORTS.map(vitestFigures)),
  },
];

/** The desktop end-to-end tests of one project (e2e/desktop/vitest.config.ts), once `needs` is open. */
function desktopTests(project, needs) {
  const report = `${REPORTS}/${project}.json`;
  return {
    name: `${project} end-to-end tests`,
    lane: 'desktop',
    cmd: [
      'scripts/test-desktop',
      '--project',
      project,
      '--reporter=default',
      '--reporter=json',
      `--outputFile.json=${report}`,
    ],
    needs,
    report,
    figures: () => vitestFigures(report),
    when: hasShell,
  };
}

function hasShell() {
  return existsSync('shell/CMakeLists.txt');
}

/** `cmd` run at a lower priority, so that it takes the processor when the others leave it free. */
function yielding(cmd) {
  return ['nice', '-n', '10', ...cmd];
}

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

const totals = await runLanes(steps);
process.exit(totals.failed ? 1 : 0);
