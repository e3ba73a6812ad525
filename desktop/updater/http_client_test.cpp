#include "desktop/updater/http_client.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "desktop/updater/testing/connect_proxy.h"
#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/silent_host.h"
#include "desktop/updater/testing/temp_dir.h"
#include "desktop/updater/testing/test_https_server.h"

namespace desktop::updater {
namespace {

using testing::TestHttpsServer;
using testing::TestResponse;

struct Fetched {
  Result<ResponseHead> head;
  std::string body;
};

Fetched fetch(const std::string& url, bool trust_test_ca = true, std::uint64_t max_body = 1 << 20,
              const Headers& headers = {}) {
  HttpSettings settings{.user_agent = "updater-tests/1"};
  if (trust_test_ca) settings.extra_ca_file = testing::test_ca_file();
  std::string body;
  auto head = HttpClient(settings).get(url, headers, [&](std::string_view part, const ResponseHead&) { body += part; },
                                       max_body);
  return {std::move(head), std::move(body)};
}

TEST(HttpClient, GetsOverHttpsWithTheExtraAuthorityAndSendsItsHeaders) {
  TestHttpsServer server;
  server.route("/hello", TestResponse{.body = "hello"});
  auto got = fetch(server.url("/hello"), true, 1 << 20, {{"Accept", "application/json"}});
  ASSERT_TRUE(got.head) << got.head.error();
  EXPECT_EQ(got.head.value().status.to_string(), "200 OK");
  EXPECT_EQ(got.head.value().content_length, 5u);
  EXPECT_EQ(got.body, "hello");
  auto request = server.requests().at(0);
  EXPECT_EQ(request.header("User-Agent"), "updater-tests/1");
  EXPECT_EQ(request.header("Accept"), "application/json");
}

TEST(HttpClient, NonSuccessAnswersKeepTheirReasonPhraseAndDropTheirBody) {
  TestHttpsServer server;
  server.route("/gone", TestResponse{.status = 404, .reason = "Not Found", .body = "missing"});
  auto got = fetch(server.url("/gone"));
  ASSERT_TRUE(got.head) << got.head.error();
  EXPECT_EQ(got.head.value().status.to_string(), "404 Not Found");
  EXPECT_EQ(got.body, "");
}

TEST(HttpClient, FollowsHttpsRedirectsWithinTheLimit) {
  TestHttpsServer server;
  server.route("/old", TestResponse{.status = 302, .reason = "Found", .headers = {{"Location", "/new"}}});
  server.route("/new", TestResponse{.body = "moved"});
  server.route("/loop", TestResponse{.status = 302, .reason = "Found", .headers = {{"Location", "/loop"}}});
  EXPECT_EQ(fetch(server.url("/old")).body, "moved");

  auto looped = fetch(server.url("/loop"));
  ASSERT_FALSE(looped.head);
  EXPECT_NE(looped.head.error().find("redirects"), std::string::npos) << looped.head.error();
  EXPECT_EQ(server.requests().size(), 2u + 1u + HttpSettings{}.max_redirects);
}

TEST(HttpClient, SpeaksNothingButHttps) {
  TestHttpsServer server;
  const std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + "/x";
  server.route("/to-http", TestResponse{.status = 302, .reason = "Found", .headers = {{"Location", plain}}});
  for (const std::string& url : {plain, std::string("ftp://127.0.0.1/x"), std::string("not a url")}) {
    auto got = fetch(url);
    ASSERT_FALSE(got.head) << url;
    EXPECT_NE(got.head.error().find("only HTTPS"), std::string::npos) << got.head.error();
  }
  EXPECT_TRUE(server.requests().empty());
  auto redirected = fetch(server.url("/to-http"));
  ASSERT_FALSE(redirected.head);
  EXPECT_NE(redirected.head.error().find("only HTTPS URLs are allowed, and the answer redirects to " + plain),
            std::string::npos)
      << redirected.head.error();
  EXPECT_EQ(server.requests().size(), 1u);  // the redirect to plain HTTP was not followed
}

TEST(HttpClient, TrustsTheTestAuthorityBesideTheSystemsAndRefusesEveryOtherCertificate) {
  struct Row {
    const char* certificate;
    bool trust_test_ca;
    const char* problem;  // nullptr: the answer arrives
  };
  for (const auto& [certificate, trust_test_ca, problem] : std::vector<Row>{
           {"localhost", true, nullptr},
           {"localhost", false, "its authority is not trusted"},
           {"self-signed", true, "its authority is not trusted"},
           {"wrong-host", true, "it does not name this host"},
       }) {
    TestHttpsServer server(certificate);
    server.route("/x", TestResponse{.body = "x"});
    auto got = fetch(server.url("/x"), trust_test_ca);
    if (!problem) {
      ASSERT_TRUE(got.head) << certificate << ": " << got.head.error();
      EXPECT_EQ(got.body, "x");
      continue;
    }
    ASSERT_FALSE(got.head) << certificate;
    EXPECT_NE(got.head.error().find(problem), std::string::npos) << got.head.error();
    EXPECT_EQ(got.body, "") << certificate;
    EXPECT_TRUE(server.requests().empty()) << certificate;
  }
}

TEST(HttpClient, CapsTheBodyAnnouncedOrNot) {
  TestHttpsServer server;
  server.route("/big", TestResponse{.body = std::string(2000, 'x')});
  server.route("/big-unannounced",
               TestResponse{.body = std::string(2000, 'x'), .part_size = 500, .send_content_length = false});
  for (const char* path : {"/big", "/big-unannounced"}) {
    auto got = fetch(server.url(path), true, 1000);
    ASSERT_FALSE(got.head) << path;
    EXPECT_NE(got.head.error().find("limit of 1000 bytes"), std::string::npos) << got.head.error();
    EXPECT_LE(got.body.size(), 1000u);
  }
  EXPECT_EQ(fetch(server.url("/big-unannounced"), true, 2000).body.size(), 2000u);
}

TEST(HttpClient, ASinkThatCannotKeepTheBodyEndsTheTransferWithAFailure) {
  TestHttpsServer server;
  server.route("/x", TestResponse{.body = "x"});
  auto got = HttpClient({.user_agent = "t", .extra_ca_file = testing::test_ca_file()})
                 .get(server.url("/x"), {}, [](std::string_view, const ResponseHead&) { throw std::bad_alloc(); }, 100);
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().find("the response body cannot be kept: "), std::string::npos) << got.error();
}

TEST(HttpClient, GivesUpOnAHostThatStopsAnsweringAfterItsLimits) {
  // An answer the host holds back after the handshake until the test lets it go.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  TestHttpsServer held;
  held.route("/held", [&](const testing::TestRequest&) {
    std::unique_lock lock(mutex);
    released.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    return TestResponse{.body = "late"};
  });
  testing::SilentHost silent;

  const HttpSettings settings{.user_agent = "t",
                              .limits = {.stall = std::chrono::seconds(1)},
                              .extra_ca_file = testing::test_ca_file()};
  for (const std::string& url : {silent.url("/x"), held.url("/held")}) {
    auto got = HttpClient(settings).get(url, {}, [](std::string_view, const ResponseHead&) {}, 100);
    ASSERT_FALSE(got) << url;
    EXPECT_TRUE(got.error().starts_with("request to " + url + " failed: ")) << got.error();
    EXPECT_TRUE(got.error().find("timed out") != std::string::npos || got.error().find("too slow") != std::string::npos)
        << got.error();
  }
  std::lock_guard lock(mutex);
  release = true;
  released.notify_all();
}

TEST(HttpClient, GivesUpOnAHostThatTricklesLessThanAByteASecond) {
  TestHttpsServer server;
  // A byte every 1.5 s: never silent for the whole limit, yet too slow over it.
  server.route("/trickle", TestResponse{.body = std::string(20, 'x'), .part_size = 1,
                                        .part_gap = std::chrono::milliseconds(1500)});
  const HttpSettings settings{
      .user_agent = "t", .limits = {.stall = std::chrono::seconds(2)}, .extra_ca_file = testing::test_ca_file()};
  std::string body;
  auto got = HttpClient(settings).get(server.url("/trickle"), {},
                                      [&](std::string_view part, const ResponseHead&) { body += part; }, 100);
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().find("too slow: less than 1 byte per second for 2 s"), std::string::npos) << got.error();
  EXPECT_LT(body.size(), 20u);
}

struct Probe {
  bool ok = false;
  std::string output;  // the body, or the failure
};

// Fetches `url` in a process of its own with this process's environment, less every proxy
// variable, plus `extra`.
Probe fetch_in_session(const std::string& url, const std::vector<std::pair<std::string, std::string>>& extra) {
  gchar** env = g_get_environ();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "XDG_CURRENT_DESKTOP", "GSETTINGS_BACKEND"}) {
    env = g_environ_unsetenv(env, name);
  }
  for (const auto& [name, value] : extra) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
  std::string ca = testing::test_ca_file();
  const gchar* argv[] = {FETCH_PROBE, url.c_str(), ca.c_str(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                          &status, &error);
  Probe probe{.ok = ran && g_spawn_check_wait_status(status, nullptr),
              .output = ran ? (g_spawn_check_wait_status(status, nullptr) ? out : err) : error->message};
  g_strfreev(env);
  g_free(out);
  g_free(err);
  g_clear_error(&error);
  return probe;
}

TEST(HttpClient, GoesThroughTheDesktopsProxySettingOrTheEnvironmentsProxy) {
  TestHttpsServer server;
  server.route("/x", TestResponse{.body = "through"});
  testing::TempDir config;
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    bool proxied;
  };
  for (const auto& [name, env, proxied] : std::vector<Row>{
           // GNOME's proxy setting, as its settings store holds it.
           {"the desktop's setting",
            {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"GSETTINGS_BACKEND", "keyfile"}, {"XDG_CONFIG_HOME", config.path()}},
            true},
           // No desktop setting to follow: the environment's proxy.
           {"the environment", {{"https_proxy", "http://127.0.0.1:PORT"}}, true},
           {"no proxy anywhere", {}, false},
       }) {
    testing::ConnectProxy proxy;
    const std::string port = std::to_string(proxy.port());
    std::filesystem::create_directories(config.path() / "glib-2.0/settings");
    std::ofstream(config.path() / "glib-2.0/settings/keyfile")
        << "[system/proxy]\nmode='manual'\nignore-hosts=@as []\n\n[system/proxy/https]\nhost='127.0.0.1'\nport="
        << port << "\n";
    auto with_port = env;
    for (auto& [key, value] : with_port) {
      if (auto at = value.find("PORT"); at != std::string::npos) value.replace(at, 4, port);
    }
    auto probe = fetch_in_session(server.url("/x"), with_port);
    ASSERT_TRUE(probe.ok) << name << ": " << probe.output;
    EXPECT_EQ(probe.output, "through") << name;
    auto expected = proxied ? std::vector<std::string>{"CONNECT 127.0.0.1:" + std::to_string(server.port()) + " HTTP/1.1"}
                            : std::vector<std::string>{};
    EXPECT_EQ(proxy.requests(), expected) << name;
  }
}

}  // namespace
}  // namespace desktop::updater
