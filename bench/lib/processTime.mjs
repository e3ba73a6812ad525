// Processor time of running processes, read from /proc: the desktop shell a benchmark's WebDriver
// started, the web processes of that shell, and the X server it draws on, and the cores each group of
// them used over a while.
import { execFileSync } from 'node:child_process';
import { readlinkSync, realpathSync } from 'node:fs';
import { basename } from 'node:path';
import { argsOf, descendantsOf, livePids, statOf } from '../../e2e/desktop/procfs.mjs';

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

/** The processor time (user and system) process `pid` has used so far, in clock ticks. */
function ticksOf(pid) {
  const stat = statOf(pid);
  return stat && stat.state !== 'Z' ? stat.ticks : undefined;
}

function programOf(pid) {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return undefined;
  }
}

/**
 * The shell started from `binary` below process `ancestor` (the WebDriver that started it), and its
 * WebKit web processes; fails when the shell or its web process is not running.
 */
export function shellProcesses(ancestor, binary) {
  const program = realpathSync(binary);
  const shell = descendantsOf(ancestor).find((pid) => programOf(pid) === program);
  if (shell === undefined) throw new Error(`no process of ${binary} runs below process ${ancestor}`);
  const web = descendantsOf(shell).filter((pid) =>
    basename(argsOf(pid)[0] ?? '').startsWith('WebKitWebProcess'),
  );
  if (!web.length) throw new Error(`the shell (process ${shell}) has no web process`);
  return { shell: [shell], web };
}

/** The X server of the display `display` (":99" or ":99.0"), or none when no X server of it is found. */
export function xServerOf(display = process.env.DISPLAY ?? '') {
  const number = /:(\d+)/.exec(display)?.[1];
  if (number === undefined) return [];
  const server = livePids().find((pid) => {
    const [program, ...args] = argsOf(pid);
    return /^X/.test(basename(program ?? '')) && args.includes(`:${number}`);
  });
  return server === undefined ? [] : [server];
}

/**
 * The cores each group of processes used over the next `ms`: `groups` names lists of process ids,
 * the answer has the same names, each the sum of its processes' processor time divided by the time
 * passed. A group none of whose processes could be read throughout is answered as NaN.
 */
export async function coresOver(groups, ms) {
  const read = () =>
    Object.fromEntries(
      Object.values(groups)
        .flat()
        .map((pid) => [pid, ticksOf(pid)]),
    );
  const before = read();
  const start = performance.now();
  await new Promise((done) => setTimeout(done, ms));
  const after = read();
  const seconds = (performance.now() - start) / 1000;
  const cores = {};
  for (const [name, pids] of Object.entries(groups)) {
    const used = pids.map((pid) => after[pid] - before[pid]).filter(Number.isFinite);
    cores[name] =
      used.length && used.length === pids.length
        ? used.reduce((sum, ticks) => sum + ticks, 0) / TICKS_PER_SECOND / seconds
        : NaN;
  }
  return cores;
}
