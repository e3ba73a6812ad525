// Builds what the benchmarks measure, then runs each benchmark; each prints its own figures.
// Helpers that the browser benchmarks share live in bench/lib/.
import { runOrExit } from '../bench/lib/steps.mjs';

const benchmarks = [
  'web-size.mjs',
  'update.mjs',
  'update-stall.mjs',
  'startup.mjs',
  'command-burst.mjs',
  'call-main-loop.mjs',
  'splash-shell.mjs',
  'splash-chromium.mjs',
  'board.mjs',
  'board-burst.mjs',
  'board-drops.mjs',
  'demands.mjs',
  'knowledge.mjs',
  'long-lists.mjs',
  'task-list.mjs',
  'task-list-shell.mjs',
  'rest.mjs',
];

runOrExit(['scripts/build-web']);
for (const name of benchmarks) {
  console.log('');
  runOrExit(['node', `bench/${name}`]);
}
