// The processes of this machine as /proc shows them. Shared by the desktop tests, which end the
// processes a shell started, and the shell benchmarks, which read the processor time they use.
import { readdirSync, readFileSync } from 'node:fs';

/** The ids of the live processes. */
export const livePids = () =>
  readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);

/**
 * What /proc/<pid>/stat says of process `pid`: its state letter, parent, process group and the
 * processor time (user and system) it has used so far, in clock ticks; undefined once it is gone.
 */
export function statOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The fields from the state on: the program's name before them may hold blanks.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields of the line, the state its 3rd.
    return {
      state: fields[0],
      parent: Number(fields[1]),
      group: Number(fields[2]),
      ticks: Number(fields[11]) + Number(fields[12]),
    };
  } catch {
    return undefined;
  }
}

/** The arguments process `pid` was started with, the program first; none once it is gone. */
export function argsOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
  } catch {
    return [];
  }
}

/** The live processes descended from process `pid`, whatever their depth, parents before children. */
export function descendantsOf(pid) {
  const children = new Map();
  for (const child of livePids()) {
    const parent = statOf(child)?.parent;
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(child);
  }
  const found = [];
  for (const next = [pid]; next.length; ) {
    for (const child of children.get(next.shift()) ?? []) {
      found.push(child);
      next.push(child);
    }
  }
  return found;
}
