// Steps the benchmarks share: a display to run the desktop shell on, and commands whose failure
// ends the benchmark.
import { spawnSync } from 'node:child_process';

/**
 * Runs `args[0]` with the rest as its arguments and `env` added to this process's environment, its
 * output shown; a failure ends this process.
 */
export function runOrExit(args, env = {}) {
  const result = spawnSync(args[0], args.slice(1), { stdio: 'inherit', env: { ...process.env, ...env } });
  if (result.status !== 0) process.exit(result.status ?? 1);
}

/** Without a display, runs this benchmark again under Xvfb (a 1600 × 1000 screen) and ends with it. */
export function needDisplay() {
  if (process.env.DISPLAY) return;
  const args = ['-a', '-s', '-screen 0 1600x1000x24', process.execPath, ...process.argv.slice(1)];
  process.exit(spawnSync('xvfb-run', args, { stdio: 'inherit' }).status ?? 1);
}
