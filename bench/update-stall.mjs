// The updater's stall rule and proxy refusal at their real limits: builds the native benchmark and
// runs it (it prints its own figures). About two minutes: each trickle takes the stall limit to end.
import { runOrExit } from './lib/steps.mjs';

runOrExit(['scripts/build-native']);
runOrExit(['cmake', '--build', 'build/native', '--target', 'update_stall_bench']);
runOrExit(['build/native/desktop/updater/update_stall_bench']);
