// Reads the figures of a test runner's report: how many tests passed, failed and were skipped. A
// report that is missing, cut short or without its counts throws, so that the step counts as failed.
import { readFileSync } from 'node:fs';

/** The figures of a vitest JSON report (--reporter=json). */
export function vitestFigures(file) {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  const figures = {
    passed: report.numPassedTests,
    failed: report.numFailedTests,
    skipped: report.numPendingTests + report.numTodoTests,
  };
  if (!Object.values(figures).every(Number.isInteger)) throw new Error(`${file} holds no test counts`);
  return figures;
}

/**
 * The figures of ctest's output. Its "out of N" counts skipped tests (which its percentage takes for
 * passed) but not disabled ones; both are listed under "The following tests did not run".
 */
export function ctestFigures(text) {
  if (/No tests were found/.test(text)) return { passed: 0, failed: 0, skipped: 0 };
  const summary = text.match(/\d+% tests passed, (\d+) tests? failed out of (\d+)/);
  if (!summary) throw new Error('ctest printed no summary line');
  const notRun = (status) => text.match(new RegExp(`^\\s*\\d+ - .+ \\(${status}\\)$`, 'gm'))?.length ?? 0;
  const failed = Number(summary[1]);
  const skipped = notRun('Skipped');
  return { passed: Number(summary[2]) - failed - skipped, failed, skipped: skipped + notRun('Disabled') };
}
