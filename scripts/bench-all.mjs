// Builds what the benchmarks measure, then runs every benchmark in bench/ (each bench/*.mjs, in name
// order); each prints its own figures. Helpers shared by benchmarks live in bench/lib/.
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';

const run = (cmd, args) => {
  const result = spawnSync(cmd, args, { stdio: 'inherit' });
  if (result.status !== 0) process.exit(result.status ?? 1);
};

const benchmarks = readdirSync('bench')
  .filter((name) => name.endsWith('.mjs'))
  .sort();

run('scripts/build-web', []);
for (const name of benchmarks) {
  console.log('');
  run('node', [`bench/${name}`]);
}
