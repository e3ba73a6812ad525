// The execution families together: task executions, usage, submissions with their event streams,
// and the execution board.
import { register as board } from './board.mjs';
import { register as execution } from './execution.mjs';
import { register as tasks } from './tasks.mjs';
import { register as usage } from './usage.mjs';

export function register(router, context) {
  for (const family of [tasks, usage, execution, board]) family(router, context);
}
