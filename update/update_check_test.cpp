/*
 * Tests update_check against a local test server that answers the manifest path as each test
 * routes it. The tests cover the answers for no update, a found update, a failed check and
 * overlapping checks, the diagnostics written, and which release stays pending in the app's
 * UpdateState.
 */
#include <gtest/gtest.h>

#include <future>

#include "update_commands.h"
#include "update_test_app.h"

namespace update {
namespace {

using testing::kManifestPath;
using testing::TestResponse;
using testing::UpdateTestApp;

// Runs update_check on the test app and returns its answer with the diagnostics it wrote.
testing::Answered check(UpdateTestApp& t) { return testing::run_command(update_check, t); }

TEST(UpdateCheck, NoContentAnswersNotAvailableWithTheRunningVersion) {
  UpdateTestApp t;
  // A 204 has no body, even when its head announces a length.
  for (const auto& no_content : {TestResponse{.status = 204, .reason = "No Content"},
                                 TestResponse{.status = 204, .reason = "No Content", .announced_length = 47}}) {
    // Both variants, one announcing 47 bytes, must answer "not available" with the running
    // version, log nothing and leave nothing pending.
    t.server.route(kManifestPath, no_content);
    auto checked = check(t);
    ASSERT_TRUE(checked.answer) << checked.answer.error();
    EXPECT_EQ(checked.answer.value().dump(), R"({"available":false,"current":"0.2.15"})");
    EXPECT_EQ(checked.diagnostics, "");
    EXPECT_FALSE(t.state->take());
  }
}

TEST(UpdateCheck, AFoundReleaseIsKeptPendingAnsweredInKeyOrderAndLogged) {
  UpdateTestApp t;
  // The offered "v0.2.16" is answered as "0.2.16", without the leading v.
  t.offer("v0.2.16");
  auto checked = check(t);
  ASSERT_TRUE(checked.answer) << checked.answer.error();
  // nlohmann::json keeps keys sorted, which gives current, notes, version; missing notes become
  // "".
  EXPECT_EQ(checked.answer.value().dump(), R"({"available":true,"current":"0.2.15","notes":"","version":"0.2.16"})");
  EXPECT_EQ(checked.diagnostics, "[vra-updater] update_check → 新版本 0.2.16（待用户点击安装，当前 0.2.15）\n");
  auto pending = t.state->take();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->version, "0.2.16");
}

TEST(UpdateCheck, TheLatestFoundReleaseStaysPendingUntilTaken) {
  UpdateTestApp t;
  t.offer("0.2.16");
  ASSERT_TRUE(check(t).answer);
  t.offer("0.2.17");
  ASSERT_TRUE(check(t).answer);
  // Offering the running version answers "not available" without clearing the state, so the 0.2.17
  // found earlier remains.
  t.offer("0.2.15");  // no update: what is pending stays
  auto none = check(t);
  ASSERT_TRUE(none.answer);
  EXPECT_EQ(none.answer.value()["available"], false);
  EXPECT_EQ(t.state->take()->version, "0.2.17");
}

TEST(UpdateCheck, FailuresCarryTheirCodeAndLeaveNothingPending) {
  UpdateTestApp t;
  t.offer("0.2.16");
  ASSERT_TRUE(check(t).answer);

  struct Row {
    TestResponse manifest;
    std::string failure;  // the whole text, or its beginning when it ends in ": "
  };
  // Each failure is compared as a prefix of its own length, so a full text also matches exactly.
  for (const auto& [manifest, failure] : std::vector<Row>{
           {TestResponse{.status = 500, .reason = "Internal Server Error"},
            "OFFLINE: 更新检查失败: Could not fetch a valid release JSON from the remote"},
           {TestResponse{.body = "<html>maintenance</html>"}, "OFFLINE: 更新检查失败: [json.exception.parse_error."},
           {TestResponse{.body = R"({"version":"0.2"})"}, "OFFLINE: 更新检查失败: the release manifest is invalid: "},
           // A manifest cut short is a failed request, not a text that is no JSON.
           {TestResponse{.body = R"({"version":"0.2.16",)", .announced_length = 47},
            "OFFLINE: 更新检查失败: request to " + t.server.url(kManifestPath) +
                " failed: the connection closed after 20 of 47 bytes"},
       }) {
    t.server.route(kManifestPath, manifest);
    auto checked = check(t);
    ASSERT_FALSE(checked.answer) << failure;
    EXPECT_EQ(checked.answer.error().substr(0, failure.size()), failure);
    EXPECT_EQ(checked.diagnostics, "");
  }
  // The release pending from the first check stays after every failed check.
  EXPECT_EQ(t.state->take()->version, "0.2.16");  // untouched by the failures

  // A plugin initialised without settings has no endpoints, so obtaining the client fails and the
  // answer is a "RUNTIME: " text.
  desktop::testing::FakeShellHandle bare;
  auto plugin = std::make_unique<desktop::UpdaterPlugin>();
  (void)plugin->initialise(nullptr);
  bare.add_plugin(std::move(plugin));
  auto no_endpoints = update_check(bare);
  ASSERT_FALSE(no_endpoints);
  EXPECT_EQ(no_endpoints.error(), "RUNTIME: updater 不可用: Updater does not have any endpoints set.");
}

TEST(UpdateCheck, OverlappingChecksBothAnswerAfterTheHandlerReturned) {
  UpdateTestApp t;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The manifest is held back until both calls have been handed over.
  nlohmann::ordered_json body{{"version", "0.2.16"}, {"url", "https://127.0.0.1:1/x.exe"}, {"signature", "c2ln"}};
  // The route's handler blocks until `release` is set, so neither check can finish early.
  t.server.route(kManifestPath, [released, text = body.dump()](const desktop::updater::testing::TestRequest&) {
    released.wait();
    return TestResponse{.body = text};
  });

  std::vector<std::unique_ptr<desktop::testing::ReplyProbe>> probes;
  for (int i = 0; i < 2; ++i) {
    probes.push_back(std::make_unique<desktop::testing::ReplyProbe>());
    desktop::CommandCall call{"update_check", nlohmann::json::object(), probes.back()->reply(), t.app};
    ASSERT_TRUE(dispatch_command(call));
  }
  // Both dispatches returned while the manifest was held, so the answers come later from the
  // runtime.
  EXPECT_FALSE(probes[0]->answered() || probes[1]->answered());
  release.set_value();
  for (auto& probe : probes) {
    auto outcome = probe->wait();
    EXPECT_TRUE(outcome.resolved) << outcome.error;
    EXPECT_EQ(outcome.value["version"], "0.2.16");
  }
}

}  // namespace
}  // namespace update
