#include "desktop/updater/http_client.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "desktop/updater/testing/connect_proxy.h"
#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/silent_host.h"
#include "desktop/updater/testing/temp_dir.h"
#include "desktop/updater/testing/test_https_server.h"

namespace desktop::updater {
namespace {

using testing::kRefusesCredentials;
using testing::kRefusesCredentialsAndCloses;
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

// A failure names the address that failed (after a redirect, the one redirected to) and the address
// it was sent to, each without the password of its user part.
TEST(HttpClient, AFailureNamesTheAddressThatFailedWithoutItsPassword) {
  TestHttpsServer first;
  TestHttpsServer wrong("wrong-host");
  const std::string wrong_host = "127.0.0.1:" + std::to_string(wrong.port());
  const std::string plain = "http://ann:s3cr3t@127.0.0.1:1/x";
  first.route("/old", TestResponse{.status = 302, .reason = "Found", .headers = {{"Location", wrong.url("/new")}}});
  first.route("/to-user", TestResponse{.status = 302,
                                       .reason = "Found",
                                       .headers = {{"Location", "https://ann:s3cr3t@" + wrong_host + "/new"}}});
  first.route("/to-http", TestResponse{.status = 302, .reason = "Found", .headers = {{"Location", plain}}});
  struct Row {
    std::string url;
    std::string failed_at;  // the address the failure names
    std::string ending;
  };
  const std::string not_named = " (it does not name this host)";
  for (const auto& [url, failed_at, ending] : std::vector<Row>{
           {first.url("/old"), wrong.url("/new"), not_named},
           {first.url("/to-user"), "https://ann@" + wrong_host + "/new", not_named},
           {"https://ann:s3cr3t@" + wrong_host + "/new", "https://ann@" + wrong_host + "/new", not_named},
           {first.url("/to-http"), first.url("/to-http"),
            "only HTTPS URLs are allowed, and the answer redirects to http://ann@127.0.0.1:1/x"},
       }) {
    auto got = fetch(url);
    ASSERT_FALSE(got.head) << url;
    EXPECT_TRUE(got.head.error().starts_with("request to " + failed_at + " failed: ")) << got.head.error();
    EXPECT_TRUE(got.head.error().ends_with(ending)) << got.head.error();
    EXPECT_EQ(got.head.error().find("s3cr3t"), std::string::npos) << got.head.error();
  }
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

// Installs the authorities of a test file as the system's certificate store while it lives.
class SystemAuthorities {
 public:
  explicit SystemAuthorities(const std::string& pem_file) {
    GTlsDatabase* database = g_tls_file_database_new(pem_file.c_str(), nullptr);
    g_tls_backend_set_default_database(g_tls_backend_get_default(), database);
    g_object_unref(database);
  }
  ~SystemAuthorities() { g_tls_backend_set_default_database(g_tls_backend_get_default(), nullptr); }
  SystemAuthorities(const SystemAuthorities&) = delete;
  SystemAuthorities& operator=(const SystemAuthorities&) = delete;
};

TEST(HttpClient, TrustsTheExtraAuthorityBesideTheSystemsAndNamesWhatIsWrongWithEveryOtherCertificate) {
  struct Row {
    const char* certificate;
    bool trust_test_ca;
    const char* system_authority;  // a test authority the system's store holds; nullptr: the real store
    const char* problems;          // how the failure ends; nullptr: the answer arrives
  };
  for (const auto& [certificate, trust_test_ca, system_authority, problems] : std::vector<Row>{
           {"localhost", true, nullptr, nullptr},
           {"localhost", false, nullptr, " (its authority is not trusted)"},
           {"self-signed", true, nullptr, " (its authority is not trusted)"},
           // Under an authority the extra file trusts, the host name is all that is wrong.
           {"wrong-host", true, nullptr, " (it does not name this host)"},
           {"wrong-host", true, "tls/system-ca.pem", " (it does not name this host)"},
           // The extra file joins the system's store: what the system trusts stays trusted.
           {"by-system-ca", true, "tls/system-ca.pem", nullptr},
       }) {
    const std::string name = std::string(certificate) + (system_authority ? " under a system authority" : "");
    std::optional<SystemAuthorities> system;
    if (system_authority) system.emplace(testing::testdata_path(system_authority));
    TestHttpsServer server(certificate);
    server.route("/x", TestResponse{.body = "x"});
    auto got = fetch(server.url("/x"), trust_test_ca);
    if (!problems) {
      ASSERT_TRUE(got.head) << name << ": " << got.head.error();
      EXPECT_EQ(got.body, "x");
      continue;
    }
    ASSERT_FALSE(got.head) << name;
    EXPECT_TRUE(got.head.error().ends_with(problems)) << name << ": " << got.head.error();
    EXPECT_EQ(got.body, "") << name;
    EXPECT_TRUE(server.requests().empty()) << name;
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

TEST(HttpClient, ABodyCutShortFailsSayingHowMuchArrived) {
  TestHttpsServer server;
  struct Row {
    const char* name;
    TestResponse response;
    const char* failure;
  };
  for (const auto& [name, response, failure] : std::vector<Row>{
           {"closed", {.body = std::string(23, 'x'), .announced_length = 47}, "the connection closed after 23 of 47 bytes"},
           {"kept-alive", {.body = std::string(23, 'x'), .announced_length = 47, .keep_alive = true},
            "the connection closed after 23 of 47 bytes"},
           {"chunked", {.body = std::string(23, 'x'), .part_size = 10, .chunked = true, .cut_within_chunk = true},
            "the connection closed after 23 bytes, before the body's end"},
       }) {
    server.route("/cut", response);
    auto got = fetch(server.url("/cut"));
    ASSERT_FALSE(got.head) << name;
    EXPECT_EQ(got.head.error(), "request to " + server.url("/cut") + " failed: " + failure) << name;
  }
  server.route("/whole", TestResponse{.body = std::string(23, 'x'), .part_size = 10, .chunked = true});
  EXPECT_EQ(fetch(server.url("/whole")).body, std::string(23, 'x'));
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

  using std::chrono::seconds;
  struct Row {
    std::string url;
    TransferLimits limits;
    std::string failure;
  };
  for (const auto& [url, limits, failure] : std::vector<Row>{
           {silent.url("/x"), {.connect = seconds(2), .stall = seconds(600)}, "no connection within 2 s"},
           // Time enough for the connection on a loaded machine; none for the answer.
           {held.url("/held"), {.connect = seconds(600), .stall = seconds(2)},
            "the transfer was too slow: the answer's head was not received whole within 2 s"},
       }) {
    const HttpSettings settings{.user_agent = "t", .limits = limits, .extra_ca_file = testing::test_ca_file()};
    auto got = HttpClient(settings).get(url, {}, [](std::string_view, const ResponseHead&) {}, 100);
    ASSERT_FALSE(got) << url;
    EXPECT_EQ(got.error(), "request to " + url + " failed: " + failure);
  }
  std::lock_guard lock(mutex);
  release = true;
  released.notify_all();
}

// A head trickled a byte at a time is seen only once it is whole: it must be whole within the limit.
TEST(HttpClient, GivesUpOnAHeadNotWholeWithinTheLimitAndABodyOfLessThanAByteASecond) {
  TestHttpsServer server;
  // A byte every 1.5 s: never silent for the whole limit, yet too slow over it.
  const auto gap = std::chrono::milliseconds(1500);
  server.route("/head", TestResponse{.body = "x", .head_gap = gap});
  server.route("/body", TestResponse{.body = std::string(20, 'x'), .part_size = 1, .part_gap = gap});
  const HttpSettings settings{.user_agent = "t",
                              .limits = {.connect = std::chrono::seconds(600), .stall = std::chrono::seconds(2)},
                              .extra_ca_file = testing::test_ca_file()};
  struct Row {
    const char* path;
    const char* failure;
  };
  for (const auto& [path, failure] : std::vector<Row>{
           {"/head", "the answer's head was not received whole within 2 s"},
           {"/body", "less than 1 byte per second for 2 s"},
       }) {
    std::string body;
    auto got = HttpClient(settings).get(server.url(path), {},
                                        [&](std::string_view part, const ResponseHead&) { body += part; }, 100);
    ASSERT_FALSE(got) << path;
    EXPECT_EQ(got.error(), "request to " + server.url(path) + " failed: the transfer was too slow: " + failure);
    EXPECT_LT(body.size(), 20u) << path;
  }
}

struct Probe {
  bool ok = false;
  std::string output;  // the body, or the failure
};

// Fetches `url` in a process of its own with this process's environment, less every proxy
// variable, plus `extra`: with the HTTP client, or as an update check's endpoint or a release's
// installer (`mode`).
Probe fetch_in_session(const std::string& url, const std::vector<std::pair<std::string, std::string>>& extra,
                       const char* mode = "get") {
  gchar** env = g_get_environ();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "XDG_CURRENT_DESKTOP", "GSETTINGS_BACKEND"}) {
    env = g_environ_unsetenv(env, name);
  }
  for (const auto& [name, value] : extra) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
  std::string ca = testing::test_ca_file();
  const gchar* argv[] = {FETCH_PROBE, url.c_str(), ca.c_str(), mode, nullptr};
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

// A proxy that will not open the tunnel answers the client, not the host: the check and the
// install fail with the proxy and its answer, never with a text about the host's answer.
TEST(HttpClient, AProxyThatRefusesTheTunnelFailsTheRequestNamingItselfAndItsAnswer) {
  TestHttpsServer server;
  server.route("/x", TestResponse{.body = "never reached"});
  struct Row {
    const char* answer;
    const char* credentials;  // in the proxy's address; never repeated in a failure
    const char* refused;      // what the failure says the proxy refused
    const char* status;
  };
  for (const auto& [answer, credentials, refused, status] : std::vector<Row>{
           {kRefusesCredentials, "", "the tunnel to the host", "407 Proxy Authentication Required"},
           // Credentials go with the first tunnel request; refused, they are not sent again, whether the
           // proxy asks for them or not, keeps its connection or closes it (a new connection would make a
           // new tunnel request).
           {"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n", "staff:secret@",
            "the credentials in its address", "407 Proxy Authentication Required"},
           {kRefusesCredentials, "staff:secret@", "the credentials in its address",
            "407 Proxy Authentication Required"},
           {kRefusesCredentialsAndCloses, "staff:secret@", "the credentials in its address",
            "407 Proxy Authentication Required"},
           {"HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\n\r\n", "", "the tunnel to the host",
            "501 Not Implemented"},
       }) {
    testing::ConnectProxy proxy(answer);
    const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
    for (const char* mode : {"get", "check", "install"}) {
      const std::string proxy_url = "http://" + std::string(credentials) + address;
      const std::size_t before = proxy.requests().size();
      auto probe = fetch_in_session(server.url("/x"), {{"https_proxy", proxy_url}}, mode);
      EXPECT_FALSE(probe.ok) << mode << ": " << probe.output;
      EXPECT_EQ(probe.output, "request to " + server.url("/x") + " failed: the proxy http://" + address + " refused " +
                                  refused + ": " + status + "\n")
          << mode;
      EXPECT_EQ(proxy.requests().size() - before, 1u) << mode << ": " << answer;
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

// In this process, under the sanitizers: the tunnel through a proxy, and a proxy's refusal of the
// credentials in its address, which ends the request at once (not after a storm of new tunnels).
TEST(HttpClient, GoesThroughAGivenProxyAndStopsAtItsFirstRefusalOfTheCredentials) {
  TestHttpsServer server;
  server.route("/x", TestResponse{.body = "through"});
  struct Row {
    const char* refusal;  // the proxy's answer to every request; empty: it makes the tunnel
    const char* failure;  // empty: the body arrives
  };
  for (const auto& [refusal, failure] : std::vector<Row>{
           {"", ""},
           {kRefusesCredentials, "refused the credentials in its address: 407 Proxy Authentication Required"},
           {kRefusesCredentialsAndCloses, "refused the credentials in its address: 407 Proxy Authentication Required"},
       }) {
    testing::ConnectProxy proxy(refusal);
    const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
    HttpSettings settings{
        .user_agent = "t", .extra_ca_file = testing::test_ca_file(), .proxy = "http://staff:secret@" + address};
    std::string body;
    auto got = HttpClient(settings).get(
        server.url("/x"), {}, [&](std::string_view part, const ResponseHead&) { body += part; }, 100);
    EXPECT_EQ(proxy.requests().size(), 1u) << refusal;
    if (!*failure) {
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(body, "through");
      continue;
    }
    ASSERT_FALSE(got) << refusal;
    EXPECT_EQ(got.error(), "request to " + server.url("/x") + " failed: the proxy http://" + address + " " + failure);
  }
  EXPECT_EQ(server.requests().size(), 1u);  // the tunnelled request alone
}

// A proxy that asks for credentials answers 407 and keeps its connection for the next request. The
// credentials of its address (percent-decoded) go with the first tunnel request, so the tunnel
// leads to the host and the proxy is never asked twice, whether its address is given to the client
// or comes from the environment.
TEST(HttpClient, PassesAProxyThatAsksForTheCredentialsOfItsAddressOnTheConnectionItKeeps) {
  TestHttpsServer server;
  server.route("/x", TestResponse{.body = "through"});
  const std::string tunnel_to_host = "CONNECT 127.0.0.1:" + std::to_string(server.port()) + " HTTP/1.1";
  struct Row {
    const char* user_part;  // of the proxy's address
    bool in_environment;    // else given to the client
    const char* failure;    // after "the proxy <address> "; empty: the body arrives
  };
  const char* refused = "refused the credentials in its address: 407 Proxy Authentication Required";
  for (const auto& [user_part, in_environment, failure] : std::vector<Row>{
           {"st%40ff:se%3Acret", false, ""},
           {"st%40ff:se%3Acret", true, ""},
           {"st%40ff:wrong", false, refused},
           {"st%40ff:wrong", true, refused},
       }) {
    testing::ConnectProxy proxy(kRefusesCredentials, "st@ff:se:cret");
    const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
    const std::string proxy_url = "http://" + std::string(user_part) + "@" + address;
    Probe got;
    if (in_environment) {
      got = fetch_in_session(server.url("/x"), {{"https_proxy", proxy_url}});
      got.output.erase(got.output.find_last_not_of('\n') + 1);
    } else {
      HttpSettings settings{.user_agent = "t", .extra_ca_file = testing::test_ca_file(), .proxy = proxy_url};
      std::string body;
      auto head = HttpClient(settings).get(
          server.url("/x"), {}, [&](std::string_view part, const ResponseHead&) { body += part; }, 100);
      got = {.ok = bool(head), .output = head ? body : head.error()};
    }
    const std::string expected =
        *failure ? "request to " + server.url("/x") + " failed: the proxy http://" + address + " " + failure : "through";
    EXPECT_EQ(got.ok, !*failure) << user_part << (in_environment ? " in the environment" : "");
    EXPECT_EQ(got.output, expected) << user_part;
    EXPECT_EQ(proxy.requests(), std::vector<std::string>{tunnel_to_host}) << user_part;
  }
}

}  // namespace
}  // namespace desktop::updater
