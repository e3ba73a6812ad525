// Fetches one URL with the updater's HTTP client in a process of its own, so that a test can start
// it with the environment of a desktop session (its proxy setting, its variables). Prints the body,
// or the failure on the standard error stream with exit code 1.
#include <cstdio>
#include <string>

#include "desktop/updater/http_client.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fetch_probe <https-url> <extra-ca-file>\n");
    return 2;
  }
  using namespace desktop::updater;
  std::string body;
  auto head = HttpClient({.user_agent = "updater-tests/1", .extra_ca_file = argv[2]})
                  .get(argv[1], {}, [&](std::string_view part, const ResponseHead&) { body += part; }, 1 << 20);
  if (!head) {
    std::fprintf(stderr, "%s\n", head.error().c_str());
    return 1;
  }
  std::fputs(body.c_str(), stdout);
  return 0;
}
