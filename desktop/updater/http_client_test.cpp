#include "desktop/updater/http_client.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/silent_host.h"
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
  EXPECT_FALSE(fetch(server.url("/to-http")).head);
  EXPECT_EQ(server.requests().size(), 1u);  // the redirect to plain HTTP was not followed
}

TEST(HttpClient, RefusesCertificatesItCannotVerify) {
  TestHttpsServer trusted;
  trusted.route("/x", TestResponse{.body = "x"});
  EXPECT_FALSE(fetch(trusted.url("/x"), /*trust_test_ca=*/false).head);

  for (const char* certificate : {"self-signed", "wrong-host"}) {
    TestHttpsServer server(certificate);
    server.route("/x", TestResponse{.body = "x"});
    auto got = fetch(server.url("/x"));
    EXPECT_FALSE(got.head) << certificate;
    EXPECT_EQ(got.body, "") << certificate;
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
                              .limits = {.connect = std::chrono::seconds(1), .stall = std::chrono::seconds(1)},
                              .extra_ca_file = testing::test_ca_file()};
  for (const std::string& url : {silent.url("/x"), held.url("/held")}) {
    auto got = HttpClient(settings).get(url, {}, [](std::string_view, const ResponseHead&) {}, 100);
    ASSERT_FALSE(got) << url;
    EXPECT_TRUE(got.error().starts_with("request to " + url + " failed: ")) << got.error();
    EXPECT_TRUE(got.error().find("timeout") != std::string::npos || got.error().find("too slow") != std::string::npos)
        << got.error();
  }
  std::lock_guard lock(mutex);
  release = true;
  released.notify_all();
}

}  // namespace
}  // namespace desktop::updater
