#include "load_mark.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

void mark_first_load() {
  static bool marked = false;
  const char* mark_file = std::getenv("SHELL_LOAD_MARK_FILE");
  if (marked || !mark_file) return;
  marked = true;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (FILE* out = std::fopen(mark_file, "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
  }
}

}  // namespace bench
