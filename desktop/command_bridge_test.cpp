/*
 * Checks the bridge's answers. An own-origin command the handler declines is not found, and a call
 * from another origin without grants is refused before the handler. Reply texts sort their members
 * by key and keep non-ASCII text as it is.
 */
#include "command_bridge.h"

#include <gtest/gtest.h>

#include "testing/fake_shell_handle.h"

namespace desktop {
namespace {

using testing::FakeShellHandle;
using testing::ReplyProbe;

const CallSource kMainPage{.window = "main", .webview = "main", .origin = {.own = true, .address = "app://localhost/"}};

// An empty access table, so no checked call has a grant.
CommandAuthority grants_nothing() { return CommandAuthority(AccessTable{}); }

TEST(CommandBridge, AnOwnCommandTheHandlerDoesNotKnowIsNotFound) {
  FakeShellHandle app;
  auto authority = grants_nothing();
  nlohmann::json seen_args;
  CommandBridge bridge(authority, [&](CommandCall& call) {
    seen_args = call.args;
    return false;
  }, app);
  ReplyProbe probe;
  // Nothing is granted, yet the main page's own command reaches the handler, which sees an empty
  // object for the null arguments.
  bridge.handle(kMainPage, "nope", nullptr, probe.reply());
  EXPECT_EQ(probe.wait().error, "Command nope not found");
  EXPECT_EQ(seen_args, nlohmann::json::object());  // a call without arguments carries an empty object
}

TEST(CommandBridge, ARefusedCallNeverReachesTheHandler) {
  FakeShellHandle app;
  auto authority = grants_nothing();
  bool reached = false;
  CommandBridge bridge(authority, [&](CommandCall&) { return reached = true; }, app);
  ReplyProbe probe;
  // Another origin is checked against the empty table and refused.
  const CallSource remote{.window = "main", .webview = "main", .origin = {.own = false, .address = "https://x.test/"}};
  bridge.handle(remote, "app_version", nlohmann::json::object(), probe.reply());
  EXPECT_EQ(probe.wait().error, "Command app_version not allowed by ACL");
  EXPECT_FALSE(reached);
}

TEST(PageReplyJson, MembersComeOutInAscendingKeyOrder) {
  nlohmann::json answer;
  answer["version"] = "0.2.16";
  answer["notes"] = "";
  answer["current"] = "0.2.15";
  answer["available"] = true;
  EXPECT_EQ(page_reply_json({.resolved = true, .value = answer, .error = {}}),
            R"({"ok":true,"value":{"available":true,"current":"0.2.15","notes":"","version":"0.2.16"}})");
  // The error member sorts before ok, and the Chinese text passes through unescaped.
  EXPECT_EQ(page_reply_json({.resolved = false, .value = nullptr, .error = "OFFLINE: 更新检查失败: x"}),
            R"({"error":"OFFLINE: 更新检查失败: x","ok":false})");
}

}  // namespace
}  // namespace desktop
