// How long the page's calls hold up the shell's main loop: builds the native benchmark in a build
// folder of its own and runs it (it prints its own figures).
import { runOrExit } from './lib/steps.mjs';

const BUILD = 'build/native-bench-calls';
runOrExit(['scripts/build-native'], { NATIVE_BUILD_DIR: BUILD, NATIVE_TARGET: 'call_main_loop_bench' });
runOrExit([`${BUILD}/desktop/call_main_loop_bench`]);
