// @vitest-environment node
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { ctestFigures, vitestFigures } from './runner-figures.mjs';

const folder = mkdtempSync(join(tmpdir(), 'runner-figures-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/**
 * Real reports of vitest (--reporter=json), each of a run of a passing file beside one that fails
 * before its tests run: one that imports a module that is not there, one whose beforeAll throws.
 */
const FIXTURES = fileURLToPath(new URL('fixtures/', import.meta.url));

const REPORT = JSON.stringify({ numPassedTests: 7, numFailedTests: 1, numPendingTests: 2, numTodoTests: 1 });

describe('a vitest report', () => {
  it('gives its passed, failed and skipped tests', () => {
    writeFileSync(join(folder, 'whole.json'), REPORT);
    expect(vitestFigures(join(folder, 'whole.json'))).toMatchObject({ passed: 7, failed: 1, skipped: 3 });
  });

  it('names each failed test with why, a test that ran out of time, and a file that failed with no failed test in it', () => {
    const results = [
      {
        name: '/a.e2e.ts',
        status: 'failed',
        assertionResults: [
          { fullName: 'tour passes', status: 'passed', failureMessages: [] },
          {
            fullName: 'tour under html-200',
            status: 'failed',
            failureMessages: ['bad steps under html-200'],
          },
          {
            fullName: 'tour under long-strings',
            status: 'failed',
            duration: 120_004.5,
            failureMessages: ['Error: STACK_TRACE_ERROR\n    at task (chunk-artifact.js:1784:27)'],
          },
        ],
      },
      { name: '/b.e2e.ts', status: 'failed', message: 'Hook timed out', assertionResults: [] },
      { name: '/c.e2e.ts', status: 'passed', assertionResults: [] },
    ];
    writeFileSync(
      join(folder, 'failed.json'),
      JSON.stringify({ ...JSON.parse(REPORT), testResults: results }),
    );
    expect(vitestFigures(join(folder, 'failed.json')).failures).toEqual([
      { name: 'tour under html-200', why: 'bad steps under html-200' },
      { name: 'tour under long-strings', why: 'timed out after 120 s' },
      { name: '/b.e2e.ts', why: 'Hook timed out' },
    ]);
  });

  it.each([
    [
      'cannot be imported',
      'vitest-imports-missing.json',
      { passed: 1, failed: 1, skipped: 0 },
      /Cannot find module/,
    ],
    [
      'throws in its beforeAll',
      'vitest-hook-throws.json',
      { passed: 1, failed: 1, skipped: 2 },
      /Failed to launch chromium/,
    ],
  ])('counts a file that %s as failed, named with why', (name, fixture, figures, why) => {
    const read = vitestFigures(join(FIXTURES, fixture));
    expect(read).toMatchObject(figures);
    expect(read.failures).toEqual([
      { name: expect.stringMatching(/\.test\.mjs$/), why: expect.stringMatching(why) },
    ]);
  });

  it.each([
    ['missing', undefined, /ENOENT/],
    ['cut short', REPORT.slice(0, 30), /JSON/],
    [
      'without its failed count',
      JSON.stringify({ numPassedTests: 7, numPendingTests: 0, numTodoTests: 0 }),
      /no test counts/,
    ],
  ])('throws when %s', (name, text, error) => {
    const file = join(folder, `${name}.json`);
    if (text !== undefined) writeFileSync(file, text);
    expect(() => vitestFigures(file)).toThrow(error);
  });
});

// What ctest 3.25 prints for a run with a passed, a failed, a skipped (GTEST_SKIP), a disabled
// (DISABLED_ name), a disabled-by-property, a skipped-by-return-code and a missing test.
const CTEST_OUTPUT = `
7/7 Test #7: missing ..........................***Not Run   0.00 sec

60% tests passed, 2 tests failed out of 5

Total Test time (real) =   0.17 sec

The following tests did not run:
\t  2 - A.skip (Skipped)
\t  3 - A.off (Disabled)
\t  5 - dis (Disabled)
\t  6 - skipcode (Skipped)

The following tests FAILED:
\t  4 - A.fail (Failed)
\t  7 - missing (Not Run)
Errors while running CTest
`;

describe('ctest output', () => {
  it.each([
    ['skipped and disabled tests as skipped', CTEST_OUTPUT, { passed: 1, failed: 2, skipped: 4 }],
    [
      'a run of one passed test',
      '100% tests passed, 0 tests failed out of 1\n',
      { passed: 1, failed: 0, skipped: 0 },
    ],
    ['no tests', 'No tests were found!!!\n', { passed: 0, failed: 0, skipped: 0 }],
  ])('counts %s', (name, text, figures) => expect(ctestFigures(text)).toMatchObject(figures));

  it('names the failed tests, each with its status', () => {
    expect(ctestFigures(CTEST_OUTPUT).failures).toEqual([
      { name: 'A.fail', why: 'Failed' },
      { name: 'missing', why: 'Not Run' },
    ]);
  });

  it('throws without its summary line', () => {
    expect(() => ctestFigures('ninja: build stopped: subcommand failed.\n')).toThrow(/no summary line/);
  });
});
