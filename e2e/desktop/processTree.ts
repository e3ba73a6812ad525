// The processes a shell started (WebKit's web and network processes), read from /proc.
import { readdirSync, readFileSync } from 'node:fs';
import { until } from './shellSession';

/** The state letter, parent and process group of process `pid`, or undefined once it is gone. */
function statOf(pid: number): { state: string; parent: number; group: number } | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const [state, parent, group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { state, parent: Number(parent), group: Number(group) };
  } catch {
    return undefined;
  }
}

const livePids = () =>
  readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);

const ended = (pid: number) => ['Z', 'X', undefined].includes(statOf(pid)?.state);

/** The live children of process `pid`. */
export function childrenOf(pid: number): number[] {
  return livePids().filter((child) => statOf(child)?.parent === pid);
}

/** Whether process `pid` runs `program`; false once it is gone. */
export function runs(pid: number, program: string): boolean {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(program);
  } catch {
    return false;
  }
}

/**
 * Kills every process of process group `group` and waits until all have ended, so that nothing still
 * writes into the files they used when a test removes them. Unlike a walk down from a parent, a
 * group keeps the helpers whose parent has already exited (WebKit's processes outlive a shell that
 * has closed its window for a moment, as children of init).
 */
export async function endProcessGroup(group: number): Promise<void> {
  try {
    process.kill(-group, 'SIGKILL');
  } catch {
    // the whole group is gone
  }
  const members = () => livePids().filter((pid) => statOf(pid)?.group === group);
  await until(async () => (members().every(ended) ? true : undefined), 'every process of the group to end');
}
