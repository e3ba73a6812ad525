// Reads the figures of a test runner's report: how many tests passed, failed and were skipped, and
// which failed, with the first words of why. A report that is missing, cut short or without its
// counts throws, so that the step counts as failed.
import { readFileSync } from 'node:fs';

// The report gives a test that ran out of time the stack vitest took where the test was declared,
// whose message is this placeholder instead of the timeout's.
const TIMEOUT_PLACEHOLDER = /^Error: STACK_TRACE_ERROR\b/;

/** Why a test of a vitest report failed: its first failure, or how long it ran when it timed out. */
function testWhy(test) {
  const why = test.failureMessages?.[0] ?? '';
  return TIMEOUT_PLACEHOLDER.test(why) ? `timed out after ${Math.round(test.duration / 1000)} s` : why;
}

/** The failed tests of one file of a vitest report, each with why. */
const failedTests = (ran) =>
  (ran.assertionResults ?? [])
    .filter((test) => test.status === 'failed')
    .map((test) => ({ name: test.fullName ?? test.title, why: testWhy(test) }));

/**
 * The figures of a vitest JSON report (--reporter=json). A file that failed with no failed test in it
 * (an error while loading it, a failed hook) is a failure of its own: vitest counts none of its tests
 * as failed, only as skipped, or none at all when it could not load the file.
 */
export function vitestFigures(file) {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  const counts = [report.numPassedTests, report.numFailedTests, report.numPendingTests, report.numTodoTests];
  if (!counts.every(Number.isInteger)) throw new Error(`${file} holds no test counts`);
  let failedFiles = 0;
  const failures = (report.testResults ?? []).flatMap((ran) => {
    const tests = failedTests(ran);
    if (tests.length || ran.status !== 'failed') return tests;
    failedFiles += 1;
    return [{ name: ran.name, why: ran.message ?? '' }];
  });
  return {
    passed: report.numPassedTests,
    failed: report.numFailedTests + failedFiles,
    skipped: report.numPendingTests + report.numTodoTests,
    failures,
  };
}

/** The figures of several runs as one. */
export const sumFigures = (runs) => ({
  passed: runs.reduce((sum, run) => sum + run.passed, 0),
  failed: runs.reduce((sum, run) => sum + run.failed, 0),
  skipped: runs.reduce((sum, run) => sum + run.skipped, 0),
  failures: runs.flatMap((run) => run.failures),
});

/**
 * The figures of ctest's output. Its "out of N" counts skipped tests (which its percentage takes for
 * passed) but not disabled ones; both are listed under "The following tests did not run".
 */
export function ctestFigures(text) {
  if (/No tests were found/.test(text)) return { passed: 0, failed: 0, skipped: 0, failures: [] };
  const summary = text.match(/\d+% tests passed, (\d+) tests? failed out of (\d+)/);
  if (!summary) throw new Error('ctest printed no summary line');
  const notRun = (status) => text.match(new RegExp(`^\\s*\\d+ - .+ \\(${status}\\)$`, 'gm'))?.length ?? 0;
  const failed = Number(summary[1]);
  const skipped = notRun('Skipped');
  const failures = [
    ...(text.split('The following tests FAILED:')[1] ?? '').matchAll(/^\s*\d+ - (.+) \((.+)\)$/gm),
  ].map(([, name, why]) => ({ name, why }));
  return {
    passed: Number(summary[2]) - failed - skipped,
    failed,
    skipped: skipped + notRun('Disabled'),
    failures,
  };
}
