// The desktop shell the shell benchmarks drive: built in a folder of its own, embedding the web build
// that the benchmarks' stub is asked from, and what they run in its page.
import { resolve } from 'node:path';
import { STUB_PORT } from '../../e2e/ports.mjs';
import { runOrExit } from './steps.mjs';
import { webBuildFor } from './webBuild.mjs';

const BUILD = 'build/native-bench-tasks';

/** Builds the shell (quick when nothing changed) and answers the path of its executable. */
export function buildBenchShell() {
  runOrExit(['scripts/build-native', `-DWEB_DIST_DIR=${webBuildFor(STUB_PORT)}`], {
    NATIVE_BUILD_DIR: BUILD,
    NATIVE_TARGET: 'tavrine-vra-desktop',
  });
  return resolve(`${BUILD}/shell/tavrine-vra-desktop`);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** Run in the page: storage replaced by `entries`. */
export function storeOnly(entries) {
  localStorage.clear();
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}
