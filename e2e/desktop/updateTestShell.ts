// The shell built for the self-update tests: its update endpoint is a local HTTPS host on the run's
// port (UPDATE_TEST_PORT), it trusts the updater's test authority and it verifies with the test
// signing key. The build directory is kept between runs, so a repeated build only recompiles what
// changed.
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { promisify } from 'node:util';

export const UPDATE_TEST_PORT = Number(process.env.UPDATE_TEST_PORT ?? 47853);
export const UPDATE_TESTDATA = resolve('desktop/updater/testdata');
const BUILD = resolve('build/native-update-test');

/** Time enough for a first build of the shell on a busy machine. */
export const UPDATE_TEST_BUILD_TIMEOUT = 20 * 60_000;

/** Builds (or brings up to date) the test shell; answers its path. */
export async function buildUpdateTestShell(): Promise<string> {
  const run = promisify(execFile);
  const pubkey = readFileSync(`${UPDATE_TESTDATA}/minisign/trusted.pub`).toString('base64');
  await run(
    'scripts/build-native',
    [
      `-DUPDATER_ENDPOINT=https://127.0.0.1:${UPDATE_TEST_PORT}/vra-desktop/latest.json`,
      `-DUPDATER_PUBKEY=${pubkey}`,
      `-DUPDATER_EXTRA_CA_FILE=${UPDATE_TESTDATA}/tls/ca.pem`,
    ],
    { env: { ...process.env, NATIVE_BUILD_DIR: BUILD, NATIVE_TARGET: 'tavrine-vra-desktop' }, maxBuffer: 64 << 20 },
  );
  return `${BUILD}/shell/tavrine-vra-desktop`;
}
