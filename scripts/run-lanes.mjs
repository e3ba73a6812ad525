// Runs steps in lanes: the steps of a lane in turn, the lanes side by side. Prints each step's own
// output as one block, a line of figures per step, and at the end what failed, a line each with why
// (its lines joined), and one line that sums them all: "N passed, N failed[, N skipped]".
import { spawn } from 'node:child_process';
import { rmSync } from 'node:fs';
import { stripVTControlCharacters } from 'node:util';
import { sumFigures } from './runner-figures.mjs';

/** "N passed, N failed", and ", N skipped" when there are any. */
export const figuresLine = ({ passed, failed, skipped }) =>
  `${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`;

/** How long a line of the list at the end may be; each failure's full text is in its step's block. */
const LISTED_CHARS = 600;
/** What joins the lines of a failure's why in the list at the end. */
const LINE_JOIN = ' ⏎ ';
/** A line of a stack trace, as node and vitest print them. */
const STACK_FRAME = /^at \S/;
/** How many of its last lines a step that failed without naming a failed test is searched for why. */
const TAIL_LINES = 40;

/** The lines of `text` that hold more than blanks, without colours. */
const textLines = (text) =>
  stripVTControlCharacters(text)
    .split('\n')
    .filter((line) => line.trim());

/** Why a step failed that named no failed test: the first line of its output's tail naming an error. */
const tailWhy = (text) => {
  const tail = textLines(text).slice(-TAIL_LINES);
  return tail.find((line) => /error|fail/i.test(line)) ?? tail.at(-1) ?? '';
};

/** Runs a command with its output gathered, so that steps running side by side never interleave. */
export function spawnGathered(cmd) {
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

/**
 * A step is `{ name, lane, cmd }`; `figures(result)` reads its runner's figures from its report or
 * output (a throw, as for a missing or unreadable report, fails the step), else the step counts as
 * one check; a runner that exits non-zero fails its step whatever its figures say. Its `report` files (one, or a list) are removed before the step runs, so that none is
 * left from an earlier run. A step that `needs` a gate (one, or a list) waits for the steps that open
 * them (`gate`), and is not run when one of them failed; a step whose `when()` is false is left out.
 * Answers the summed figures.
 */
export async function runLanes(steps, write = (text) => process.stdout.write(text)) {
  /** Each step run, by name, with its figures. */
  const ran = [];
  const gates = new Map();
  const opened = (gate) => {
    if (!gates.has(gate)) {
      let settle;
      const promise = new Promise((resolve) => (settle = resolve));
      gates.set(gate, { promise, settle });
    }
    return gates.get(gate);
  };

  async function runStep(step) {
    if (step.when && !step.when()) {
      if (step.gate) opened(step.gate).settle(false);
      return;
    }
    const missing = [];
    for (const gate of [step.needs ?? []].flat()) if (!(await opened(gate).promise)) missing.push(gate);
    let block;
    let figures;
    const started = Date.now();
    if (missing.length) {
      block = `${step.name}: not run, it needs the ${missing.join(' and the ')} step\n`;
      figures = { passed: 0, failed: 1, skipped: 0, failures: [{ name: 'not run', why: block }] };
    } else {
      for (const report of [step.report ?? []].flat()) rmSync(report, { force: true });
      const result = await spawnGathered(step.cmd);
      const ok = result.status === 0;
      block = result.text;
      try {
        figures = step.figures
          ? step.figures(result)
          : { passed: ok ? 1 : 0, failed: ok ? 0 : 1, skipped: 0, failures: [] };
      } catch (error) {
        const why = `${step.name}: its figures cannot be read: ${error.message}\n`;
        block += why;
        figures = { passed: 0, failed: 1, skipped: 0, failures: [{ name: 'figures', why }] };
      }
      // A runner that exited non-zero fails its step whatever its report says (an error outside every
      // test, as a rejection no test awaited, leaves a report of passed tests); where it named no
      // failure, the end of its output says why.
      if (!ok) {
        const named = figures.failures.length
          ? figures.failures
          : [{ name: `exit status ${result.status}`, why: tailWhy(block) }];
        figures = { ...figures, failed: Math.max(figures.failed, 1), failures: named };
      }
    }
    if (step.gate) opened(step.gate).settle(figures.failed === 0);
    ran.push({ step: step.name, figures });
    const seconds = Math.round((Date.now() - started) / 1000);
    write(`\n=== ${step.name} ===\n${block}${step.name}: ${figuresLine(figures)} (${seconds} s)\n`);
  }

  const lanes = [...new Set(steps.map((step) => step.lane))].map((lane) =>
    steps.filter((step) => step.lane === lane),
  );
  await Promise.all(
    lanes.map(async (lane) => {
      for (const step of lane) await runStep(step);
    }),
  );
  // A failure's why without its stack: the lines of the message alone.
  const failedList = ran.flatMap(({ step, figures }) =>
    figures.failures.map(({ name, why }) => {
      const message = textLines(why)
        .map((line) => line.trim())
        .filter((line) => !STACK_FRAME.test(line));
      return `${step}: ${name}: ${message.join(LINE_JOIN)}`.slice(0, LISTED_CHARS);
    }),
  );
  if (failedList.length) write(`\n=== what failed ===\n${failedList.join('\n')}\n`);
  const { passed, failed, skipped } = sumFigures(ran.map(({ figures }) => figures));
  write(`\n${figuresLine({ passed, failed, skipped })}\n`);
  return { passed, failed, skipped };
}
