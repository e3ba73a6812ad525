// Stall benchmark of the updater at its real limits (30 s to connect, 30 s stall): an update check
// and an install against a loopback HTTPS host that trickles its answer one byte every 2 s, in the
// head or in the body, and a request through a proxy that answers 407 to the credentials in its
// address. Prints how long each took to end, with its failure, and the proxy's count of CONNECTs.
#include <chrono>
#include <cstdio>
#include <string>

#include "desktop/updater/testing/connect_proxy.h"
#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/test_https_server.h"
#include "desktop/updater/update_client.h"

using namespace desktop::updater;
using testing::TestResponse;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds kGap{2000};

UpdaterConfig config_for(const std::string& url) {
  UpdaterConfig config;
  config.endpoints = {url};
  config.current_version = "0.2.15";
  config.extra_ca_file = testing::test_ca_file();
  config.launch = {[](const PreparedInstaller&) { return desktop::success(); }, [] {}};
  return config;
}

std::string check(const std::string& url) {
  auto client = get_updater(config_for(url));
  if (!client) return client.error();
  auto found = client.value().check_release();
  return found ? "no failure" : found.error();
}

std::string install(const std::string& url) {
  PendingUpdate update{.version = "0.2.16", .download_url = url, .config = config_for(url)};
  auto installed = install_release(update, [](std::uint64_t, std::optional<std::uint64_t>) {}, [] {});
  return installed ? "no failure" : installed.error();
}

template <typename Run>
void measure(const char* name, Run run) {
  const auto start = Clock::now();
  const std::string outcome = run();
  const std::chrono::duration<double> took = Clock::now() - start;
  std::printf("%-28s %6.1f s  %s\n", name, took.count(), outcome.c_str());
  std::fflush(stdout);
}

}  // namespace

int main() {
  testing::TestHttpsServer host;
  host.route("/head", TestResponse{.body = "{}", .head_gap = kGap});
  host.route("/body", TestResponse{.body = std::string(200, ' '), .part_size = 1, .part_gap = kGap});
  std::printf("a byte every %lld ms, limits %lld s to connect and %lld s of stall\n",
              static_cast<long long>(kGap.count()), static_cast<long long>(TransferLimits{}.connect.count()),
              static_cast<long long>(TransferLimits{}.stall.count()));
  measure("check, trickled head", [&] { return check(host.url("/head")); });
  measure("check, trickled body", [&] { return check(host.url("/body")); });
  measure("install, trickled head", [&] { return install(host.url("/head")); });
  measure("install, trickled body", [&] { return install(host.url("/body")); });

  testing::ConnectProxy proxy(
      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"staff\"\r\n"
      "Connection: close\r\nContent-Length: 0\r\n\r\n");
  const HttpSettings settings{.user_agent = "bench",
                              .extra_ca_file = testing::test_ca_file(),
                              .proxy = "http://staff:secret@127.0.0.1:" + std::to_string(proxy.port())};
  measure("407 to the credentials", [&] {
    auto got = HttpClient(settings).get(host.url("/body"), {}, [](std::string_view, const ResponseHead&) {}, 1000);
    return got ? std::string("no failure") : got.error();
  });
  std::printf("CONNECTs the proxy counted: %zu\n", proxy.requests().size());
  return 0;
}
