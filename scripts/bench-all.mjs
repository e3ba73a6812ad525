// Builds what the benchmarks measure, then runs each benchmark; each prints its own figures.
// Helpers that the browser benchmarks share live in bench/lib/.
import { spawnSync } from 'node:child_process';

const run = (cmd, args) => {
  const result = spawnSync(cmd, args, { stdio: 'inherit' });
  if (result.status !== 0) process.exit(result.status ?? 1);
};

const benchmarks = [
  'web-size.mjs',
  'update.mjs',
  'startup.mjs',
  'command-burst.mjs',
  'splash-shell.mjs',
  'splash-chromium.mjs',
  'board.mjs',
  'demands.mjs',
  'knowledge.mjs',
  'long-lists.mjs',
];

run('scripts/build-web', []);
for (const name of benchmarks) {
  console.log('');
  run('node', [`bench/${name}`]);
}
