// The built web application the browser benchmarks serve. Its platform address is fixed when it is
// built, so a build made for another address (the test runs build for ports of their own) would ask
// a platform that is not there, and no page would ever draw what the benchmarks wait for.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const WEB_BUILD = join(ROOT, 'build/web');

/** Whether the build in `dir` asks the platform at `platformUrl`, its address as a text in its scripts. */
function builtFor(dir, platformUrl) {
  const assets = join(dir, 'assets');
  if (!existsSync(assets)) return false;
  const address = new RegExp(`[\`'"]${platformUrl.replace(/[.]/g, '\\.')}/?[\`'"]`);
  return readdirSync(assets).some(
    (name) => name.endsWith('.js') && address.test(readFileSync(join(assets, name), 'utf8')),
  );
}

/**
 * The folder of a build that asks the stub at `stubPort`: `BENCH_WEB_DIR` when given (another build,
 * e.g. of an earlier commit, which must have been built for that stub), else build/web, built again
 * first when it was built for another address or not at all.
 */
export function webBuildFor(stubPort) {
  const platformUrl = `http://127.0.0.1:${stubPort}`;
  const given = process.env.BENCH_WEB_DIR;
  const dir = given ? resolve(given) : WEB_BUILD;
  if (builtFor(dir, platformUrl)) return dir;
  if (given) {
    throw new Error(
      `${dir} holds no web build for this benchmark's stub ${platformUrl}: build it with STUB_PORT=${stubPort}`,
    );
  }
  console.log(`(build/web holds no build for ${platformUrl}: building it)`);
  // The stub's address, never a real platform's that PLATFORM_URL may name.
  const env = { ...process.env, STUB_PORT: String(stubPort) };
  delete env.PLATFORM_URL;
  const built = spawnSync(join(ROOT, 'scripts/build-web'), { stdio: 'inherit', env });
  if (built.status !== 0 || !builtFor(dir, platformUrl))
    throw new Error(`building the web application for ${platformUrl} failed`);
  return dir;
}
