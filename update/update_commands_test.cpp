#include "update_commands.h"

#include <gtest/gtest.h>

#include "desktop/testing/fake_shell_handle.h"
#include "desktop/updater/testing/silent_host.h"
#include "desktop/updater_plugin.h"
#include "update_state.h"

namespace update {
namespace {

using desktop::CommandCall;
using desktop::testing::FakeShellHandle;
using desktop::testing::ReplyProbe;

struct Dispatched {
  bool handled;
  ReplyProbe probe;
};

std::unique_ptr<Dispatched> dispatch(FakeShellHandle& app, std::string name, nlohmann::json args = nlohmann::json::object()) {
  auto result = std::make_unique<Dispatched>();
  CommandCall call{std::move(name), std::move(args), result->probe.reply(), app};
  result->handled = dispatch_command(call);
  return result;
}

TEST(DispatchCommand, AppVersionAnswersBeforeReturningWhateverTheArguments) {
  FakeShellHandle app;
  for (const auto& args : {nlohmann::json::object(), nlohmann::json{{"x", 1}}, nlohmann::json(nullptr)}) {
    auto call = dispatch(app, "app_version", args);
    ASSERT_TRUE(call->handled);
    ASSERT_TRUE(call->probe.answered());
    auto outcome = call->probe.wait();
    EXPECT_TRUE(outcome.resolved);
    EXPECT_EQ(outcome.value.dump(), R"({"version":"0.2.15"})");
  }
}

TEST(DispatchCommand, OnlyTheWholeExactNameIsACommand) {
  FakeShellHandle app;
  for (const char* name : {"App_version", "APP_VERSION", "app_version ", " app_version", "app_versio", "app",
                           "update_chec", "update_check ", "Update_install", "", "plugin:event|listen"}) {
    auto call = dispatch(app, name);
    EXPECT_FALSE(call->handled) << '"' << name << '"';
    EXPECT_FALSE(call->probe.answered()) << '"' << name << '"';
  }
}

TEST(DispatchCommand, UpdateInstallWithNothingPendingIsRefusedFromTheRuntime) {
  FakeShellHandle app;
  app.manage_state(std::make_shared<UpdateState>());
  auto call = dispatch(app, "update_install");
  ASSERT_TRUE(call->handled);
  auto outcome = call->probe.wait();
  EXPECT_FALSE(outcome.resolved);
  EXPECT_EQ(outcome.error, "ARGS_INVALID: 没有待安装的更新（请先 update_check）");
  EXPECT_EQ(outcome.error.size(), 63u);
}

TEST(DispatchCommand, OverlappingUpdateChecksBothAnswer) {
  FakeShellHandle app;
  auto first = dispatch(app, "update_check");
  auto second = dispatch(app, "update_check");
  ASSERT_TRUE(first->handled && second->handled);
  EXPECT_FALSE(first->probe.wait().error.empty());
  EXPECT_FALSE(second->probe.wait().error.empty());
}

TEST(DispatchCommand, StalledChecksHoldUpNoOtherCommandAndEndWithTheirFailureAfterTheLimit) {
  desktop::updater::testing::SilentHost host;
  FakeShellHandle app;  // as many runtime workers as the shell starts with
  desktop::UpdaterOptions options;
  options.transfer_limits = {.connect = std::chrono::seconds(3), .stall = std::chrono::seconds(3)};
  auto plugin = std::make_unique<desktop::UpdaterPlugin>(std::move(options));
  ASSERT_TRUE(plugin->initialise({{"endpoints", {host.url("/vra-desktop/latest.json")}}, {"pubkey", ""}}));
  app.add_plugin(std::move(plugin));
  app.manage_state(std::make_shared<UpdateState>());

  auto first = dispatch(app, "update_check");
  auto second = dispatch(app, "update_check");
  auto install = dispatch(app, "update_install");
  EXPECT_EQ(install->probe.wait().error, "ARGS_INVALID: 没有待安装的更新（请先 update_check）");
  EXPECT_FALSE(first->probe.answered());
  EXPECT_FALSE(second->probe.answered());

  const std::string failed = "OFFLINE: 更新检查失败: request to " + host.url("/vra-desktop/latest.json") + " failed: ";
  for (auto* check : {first.get(), second.get()}) {
    auto outcome = check->probe.wait();
    EXPECT_FALSE(outcome.resolved);
    EXPECT_TRUE(outcome.error.starts_with(failed)) << outcome.error;
  }
}

TEST(UpdateState, TakeLeavesNothingPending) {
  UpdateState state;
  EXPECT_FALSE(state.take());
  state.put(PendingUpdate{});
  EXPECT_TRUE(state.take());
  EXPECT_FALSE(state.take());
}

}  // namespace
}  // namespace update
