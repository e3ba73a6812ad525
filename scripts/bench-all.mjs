// Builds what the benchmarks measure, then runs each benchmark; each prints its own figures.
import { spawnSync } from 'node:child_process';

const run = (cmd, args) => {
  const result = spawnSync(cmd, args, { stdio: 'inherit' });
  if (result.status !== 0) process.exit(result.status ?? 1);
};

const benchmarks = [
  ['node', ['bench/web-size.mjs']],
  ['node', ['bench/update.mjs']],
  ['node', ['bench/startup.mjs']],
  ['node', ['bench/splash-shell.mjs']],
  ['node', ['bench/splash-chromium.mjs']],
];

run('scripts/build-web', []);
for (const [cmd, args] of benchmarks) {
  console.log('');
  run(cmd, args);
}
