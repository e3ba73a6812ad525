// The shell built for the self-update tests: the shell's own build with other settings. Its update
// endpoint is a local HTTPS host on the run's port (UPDATE_TEST_PORT), it trusts the updater's test
// authority and it verifies with the test signing key. Beside the shell's build, it compiles only its
// settings and links. Run as a script, it builds the shell: a full test run builds it before the
// tests, so that they find it ready.
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

export const UPDATE_TEST_PORT = Number(process.env.UPDATE_TEST_PORT ?? 47853);
export const UPDATE_TESTDATA = resolve('desktop/updater/testdata');
const TARGET = 'tavrine-vra-desktop-update-test';

/** Time enough for a first build of the shell on a busy machine. */
export const UPDATE_TEST_BUILD_TIMEOUT = 20 * 60_000;

/** Builds (or brings up to date) the test shell; answers its path. */
export async function buildUpdateTestShell() {
  const run = promisify(execFile);
  const pubkey = readFileSync(`${UPDATE_TESTDATA}/minisign/trusted.pub`).toString('base64');
  await run(
    'scripts/build-native',
    [
      `-DUPDATE_TEST_ENDPOINT=https://127.0.0.1:${UPDATE_TEST_PORT}/vra-desktop/latest.json`,
      `-DUPDATE_TEST_PUBKEY=${pubkey}`,
      `-DUPDATE_TEST_CA_FILE=${UPDATE_TESTDATA}/tls/ca.pem`,
    ],
    { env: { ...process.env, NATIVE_TARGET: TARGET }, maxBuffer: 64 << 20 },
  );
  return resolve(process.env.NATIVE_BUILD_DIR ?? 'build/native', 'shell', TARGET);
}

if (fileURLToPath(import.meta.url) === resolve(process.argv[1])) await buildUpdateTestShell();
