// @vitest-environment node
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { runLanes } from './run-lanes.mjs';
import { vitestFigures } from './runner-figures.mjs';

const folder = mkdtempSync(join(tmpdir(), 'run-lanes-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** Real reports of vitest (--reporter=json). */
const FIXTURES = fileURLToPath(new URL('fixtures/', import.meta.url));

/** A step that runs a shell `script`. */
const sh = (name, lane, script, more = {}) => ({ name, lane, cmd: ['sh', '-c', script], ...more });

describe('lanes of steps', () => {
  it('count a step whose report is cut short as failed, and still print every lane and the sum', async () => {
    const report = join(folder, 'cut.json');
    const text = [];
    const totals = await runLanes(
      [
        sh('cut report', 'tests', `printf '{"numPassedTests": 3,' > ${report}`, {
          report,
          figures: () => vitestFigures(report),
        }),
        sh('after the cut report', 'tests', 'echo second step of the tests lane'),
        sh('build', 'build', 'echo build lane output', { gate: 'built' }),
        sh('broken build', 'other', 'echo "a.cpp:3: error: no x"; echo "make: Error 1"; exit 2', {
          gate: 'other built',
        }),
        sh('needs the broken build', 'other', 'echo never', { needs: ['built', 'other built'] }),
        sh('needs the build', 'build', 'echo gated step output', { needs: 'built' }),
        sh('tour', 'tours', 'exit 1', {
          figures: () => ({
            ...{ passed: 0, failed: 1, skipped: 0 },
            failures: [
              {
                name: 'straight',
                why: 'bad steps:\n  rename: refused\n\n  invite: nothing shown\n    at expectNoFaults (a.ts:62:72)\n',
              },
            ],
          }),
        }),
      ],
      (part) => text.push(part),
    );
    const output = text.join('');
    expect(totals).toEqual({ passed: 3, failed: 4, skipped: 0 });
    expect(output).toMatch(
      /cut report: its figures cannot be read: .*JSON.*\ncut report: 0 passed, 1 failed/,
    );
    for (const line of ['second step of the tests lane', 'build lane output', 'gated step output'])
      expect(output).toContain(line);
    expect(output).toContain('needs the broken build: not run, it needs the other built step');
    expect(output).not.toContain('never');
    // What failed is listed once more at the end, a line each with the whole of why, so that the tail
    // of a long run says it.
    const listed = output.split('=== what failed ===\n')[1].split('\n');
    expect(listed.slice(0, 4).sort()).toEqual([
      'broken build: exit status 2: a.cpp:3: error: no x',
      expect.stringMatching(/^cut report: figures: cut report: its figures cannot be read: .*JSON/),
      'needs the broken build: not run: needs the broken build: not run, it needs the other built step',
      'tour: straight: bad steps: ⏎ rename: refused ⏎ invite: nothing shown',
    ]);
    expect(output.endsWith('\n3 passed, 4 failed\n')).toBe(true);
  });
});

describe('a step whose runner exited non-zero', () => {
  // What vitest ends with when a rejection no test awaited stands: its report holds passed tests alone.
  const VITEST_TAIL = 'Test Files  2 passed (2)\n      Tests  2 passed (2)\n     Errors  1 error\n';

  it.each([
    [
      'a report of passed tests alone',
      () => vitestFigures(join(FIXTURES, 'vitest-unhandled-error.json')),
      'unit: exit status 1: Errors  1 error',
    ],
    [
      'figures that name a failed file but count no failure',
      () => ({
        passed: 1,
        failed: 0,
        skipped: 0,
        failures: [{ name: '/a.test.mjs', why: 'Cannot find module' }],
      }),
      'unit: /a.test.mjs: Cannot find module',
    ],
  ])('fails with %s, and so does the run', async (name, figures, listed) => {
    const text = [];
    const step = sh('unit', 'unit', `printf '${VITEST_TAIL}'; exit 1`, { figures });
    const totals = await runLanes([step], (part) => text.push(part));
    expect(totals.failed).toBe(1);
    const output = text.join('');
    expect(output.split('=== what failed ===\n')[1].split('\n')[0]).toEqual(listed);
    expect(output).toMatch(/\n\d+ passed, 1 failed\n$/);
  });
});
