// Stall benchmark of the updater at its real limits (30 s to connect, 30 s stall): an update check
// and an install against a loopback HTTPS host that trickles its answer one byte every 2 s, in the
// head or in the body, and a request through a proxy that answers 407 to the credentials in its
// address. Prints how long each took to end, with its failure, and the proxy's count of CONNECTs.
#include <chrono>
#include <cstdio>
#include <string>

#include "desktop/updater/http_client.h"
#include "desktop/updater/testing/connect_proxy.h"
#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/test_https_server.h"
#include "desktop/updater/testing/updater_probes.h"

using namespace desktop::updater;
using testing::TestResponse;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds kGap{2000};

// What a run ended with: its failure, or "no failure".
template <typename T>
std::string outcome_of(const desktop::Result<T>& run) {
  return run ? "no failure" : run.error();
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
  const std::string ca = testing::test_ca_file();
  measure("check, trickled head", [&] { return outcome_of(testing::check_at(host.url("/head"), ca)); });
  measure("check, trickled body", [&] { return outcome_of(testing::check_at(host.url("/body"), ca)); });
  measure("install, trickled head", [&] { return outcome_of(testing::install_from(host.url("/head"), ca)); });
  measure("install, trickled body", [&] { return outcome_of(testing::install_from(host.url("/body"), ca)); });

  testing::ConnectProxy proxy(testing::kRefusesCredentialsAndCloses);
  const HttpSettings settings{.user_agent = "bench",
                              .extra_ca_file = ca,
                              .proxy = "http://staff:secret@127.0.0.1:" + std::to_string(proxy.port())};
  measure("407 to the credentials", [&] {
    return outcome_of(
        HttpClient(settings).get(host.url("/body"), {}, [](std::string_view, const ResponseHead&) {}, 1000));
  });
  std::printf("CONNECTs the proxy counted: %zu\n", proxy.requests().size());
  return 0;
}
