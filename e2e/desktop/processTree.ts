// The processes a shell started (WebKit's web and network processes), read from /proc.
import { argsOf, livePids, statOf } from './procfs.mjs';
import { until } from './shellSession';

const ended = (pid: number) => ['Z', 'X', undefined].includes(statOf(pid)?.state);

/** The live children of process `pid`. */
export function childrenOf(pid: number): number[] {
  return livePids().filter((child) => statOf(child)?.parent === pid);
}

/** Whether process `pid` runs `program`; false once it is gone. */
export const runs = (pid: number, program: string): boolean =>
  argsOf(pid).some((arg) => arg.includes(program));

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
