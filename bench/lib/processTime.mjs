// Processor time of running processes, read from /proc: the desktop shell a benchmark's WebDriver
// started, the web processes of that shell, and the X server it draws on, and the cores each group of
// them used over a while.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, readlinkSync, realpathSync } from 'node:fs';
import { basename } from 'node:path';

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

/** The fields of /proc/<pid>/stat from the state on (the program's name may hold blanks), or undefined once it is gone. */
function statOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  } catch {
    return undefined;
  }
}

/** The processor time (user and system) process `pid` has used so far, in clock ticks. */
function ticksOf(pid) {
  const fields = statOf(pid);
  // utime and stime are the 14th and 15th fields of the line, the state its 3rd.
  return fields && fields[0] !== 'Z' ? Number(fields[11]) + Number(fields[12]) : undefined;
}

/** The arguments process `pid` was started with, or none once it is gone. */
function argsOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
  } catch {
    return [];
  }
}

function programOf(pid) {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return undefined;
  }
}

const livePids = () =>
  readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);

/** The live processes descended from process `pid`, whatever their depth. */
function descendantsOf(pid) {
  const children = new Map();
  for (const child of livePids()) {
    const parent = Number(statOf(child)?.[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(child);
  }
  const found = [];
  for (const next = [pid]; next.length;) {
    for (const child of children.get(next.pop()) ?? []) {
      found.push(child);
      next.push(child);
    }
  }
  return found;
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
