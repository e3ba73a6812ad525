// The update path: builds the native benchmark and runs it (it prints its own figures and ratio).
import { spawnSync } from 'node:child_process';

const run = (cmd, args) => {
  const result = spawnSync(cmd, args, { stdio: 'inherit' });
  if (result.status !== 0) process.exit(result.status ?? 1);
};

run('scripts/build-native', []);
run('cmake', ['--build', 'build/native', '--target', 'update_install_bench']);
run('build/native/desktop/updater/update_install_bench', []);
