/*
 * Tests the event plugin through its page commands and emit: listen and unlisten are called as the
 * page would call them, and the run-in-page callback records each script with the page it is for,
 * so the tests can check the script text and whether that page is still shown.
 */
#include "event_plugin.h"

#include <gtest/gtest.h>

#include "testing/fake_shell_handle.h"

namespace desktop {
namespace {

using testing::FakeShellHandle;
using testing::ReplyProbe;

class EventPluginTest : public ::testing::Test {
 protected:
  // Each call gets its own reply probe and the fixture's one page; handle_command must claim the
  // command, and the outcome is waited for before returning.
  CommandOutcome call(std::string_view command, nlohmann::json args) {
    ReplyProbe probe;
    CommandCall call{std::string(command), std::move(args), probe.reply(), app_, page_.ref()};
    EXPECT_TRUE(events_.handle_command(command, call));
    return probe.wait();
  }

  FakeShellHandle app_;
  ShownPage page_;
  std::vector<std::string> scripts_;
  std::vector<PageRef> script_pages_;  // the page each script is for
  // Declared after the page and the vectors its callback writes to, so it is built after them and
  // destroyed before them.
  EventPlugin events_{[this](PageRef page, std::string script) {
    script_pages_.push_back(std::move(page));
    scripts_.push_back(std::move(script));
  }};
};

TEST_F(EventPluginTest, EmitReachesEachListenerOfTheEventUntilItUnlistens) {
  auto first = call("listen", {{"event", "update://progress"}, {"handler", 7}});
  ASSERT_TRUE(first.resolved);
  call("listen", {{"event", "other"}, {"handler", 8}});

  events_.emit("update://progress", {{"percent", 10}});
  ASSERT_EQ(scripts_.size(), 1u);
  // The listener's handler id is runCallback's first argument; the event name, listener id and
  // payload travel together in one JSON object.
  EXPECT_EQ(scripts_[0], "window.__SHELL_INTERNALS__.runCallback(7, {\"event\":\"update://progress\",\"id\":" +
                             first.value.dump() + ",\"payload\":{\"percent\":10}});");

  EXPECT_TRUE(call("unlisten", {{"event", "update://progress"}, {"eventId", first.value}}).resolved);
  events_.emit("update://progress", {{"percent", 20}});
  EXPECT_EQ(scripts_.size(), 1u);
}

TEST_F(EventPluginTest, AListenerEndsWithThePageThatRegisteredIt) {
  call("listen", {{"event", "update://progress"}, {"handler", 1}});
  events_.emit("update://progress", {{"percent", 10}});
  ASSERT_EQ(script_pages_.size(), 1u);
  page_.replace();  // reloaded
  EXPECT_FALSE(script_pages_[0].shown()) << "a script on its way to the page before is not run in the next one";

  // The old page's listener went with it, so nothing is sent until the new page listens again.
  events_.emit("update://progress", {{"percent", 20}});
  EXPECT_EQ(scripts_.size(), 1u);
  call("listen", {{"event", "update://progress"}, {"handler", 2}});
  events_.emit("update://progress", {{"percent", 30}});
  ASSERT_EQ(scripts_.size(), 2u);
  EXPECT_TRUE(scripts_[1].starts_with("window.__SHELL_INTERNALS__.runCallback(2, ")) << scripts_[1];
  EXPECT_TRUE(script_pages_[1].shown());
}

TEST_F(EventPluginTest, EventNamesAreQuotedIntoTheScript) {
  call("listen", {{"event", "a\");alert(1);//"}, {"handler", 1}});
  events_.emit("a\");alert(1);//", nullptr);
  ASSERT_EQ(scripts_.size(), 1u);
  // The name holds a quote and script text; it must appear JSON-escaped, inside the string value.
  EXPECT_NE(scripts_[0].find(R"("event":"a\");alert(1);//")"), std::string::npos);
}

TEST_F(EventPluginTest, MalformedArgumentsAreRejected) {
  for (const auto& args : {nlohmann::json::object(), nlohmann::json{{"event", 1}, {"handler", 1}},
                           nlohmann::json{{"event", "e"}, {"handler", "1"}}}) {
    EXPECT_FALSE(call("listen", args).resolved) << args;
  }
  EXPECT_FALSE(call("unlisten", {{"event", "e"}}).resolved);
  // emit is not one of the plugin's page commands, so handle_command answers false for it.
  CommandCall other{"emit", nlohmann::json::object(), ReplyProbe().reply(), app_, page_.ref()};
  EXPECT_FALSE(events_.handle_command("emit", other));
}

}  // namespace
}  // namespace desktop
