#pragma once
// Benchmark builds only: the moment of the first finished page load, CLOCK_MONOTONIC nanoseconds,
// written to the file named by SHELL_LOAD_MARK_FILE (bench/startup.mjs reads it).

namespace bench {

// Writes the mark on the first call of the process when SHELL_LOAD_MARK_FILE is set; later calls
// do nothing.
void mark_first_load();

}  // namespace bench
