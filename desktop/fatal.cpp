#include "fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace desktop {

void exit_with_fatal_error(std::string_view report) {
  std::string line(report);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // No clean-up of the half-started window layer: it holds nothing that must be written back.
  std::_Exit(kStartupFailureExitCode);
}

}  // namespace desktop
