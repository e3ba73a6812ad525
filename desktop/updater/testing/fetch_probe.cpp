// Fetches one URL with the updater in a process of its own, so that a test can start it with the
// environment of a desktop session (its proxy setting, its variables): with the HTTP client alone
// ("get", the default), as the endpoint of an update check ("check") or as the installer of a
// release to install ("install"). Prints the body, or what the check found, or the failure on the
// standard error stream with exit code 1.
#include <cstdio>
#include <string>

#include "desktop/updater/http_client.h"
#include "desktop/updater/testing/updater_probes.h"

namespace {

using namespace desktop::updater;

desktop::Result<std::string> get(const std::string& url, const std::string& ca) {
  std::string body;
  auto head = HttpClient({.user_agent = "updater-tests/1", .extra_ca_file = ca})
                  .get(url, {}, [&](std::string_view part, const ResponseHead&) { body += part; }, 1 << 20);
  if (!head) return desktop::Error{head.error()};
  return body;
}

}  // namespace

// In a sanitized build: the desktop's proxy modules (the GNOME resolver, dconf) leave threads whose
// dynamic thread-local storage GCC 12's leak checker cannot read at exit, so the probe is not
// checked for leaks. What it runs is, by the tests that run the same code in their own process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[3] : "get";
  if ((argc != 3 && argc != 4) || (mode != "get" && mode != "check" && mode != "install")) {
    std::fprintf(stderr, "usage: fetch_probe <https-url> <extra-ca-file> [get|check|install]\n");
    return 2;
  }
  auto outcome = mode == "get"     ? get(argv[1], argv[2])
                 : mode == "check" ? testing::check_at(argv[1], argv[2])
                                   : testing::install_from(argv[1], argv[2]);
  if (!outcome) {
    std::fprintf(stderr, "%s\n", outcome.error().c_str());
    return 1;
  }
  std::fputs(outcome.value().c_str(), stdout);
  return 0;
}
