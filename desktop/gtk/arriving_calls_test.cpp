#include "arriving_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/gtk/gobject_ptr.h"
#include "desktop/testing/own_page_source.h"

namespace desktop::gtk {
namespace {

// The calls handed on (name, length of the text) and the calls answered here (name, outcome), as
// messages made by scripts arrive from one page.
struct Arrivals {
  void arrive(const std::string& name, const char* args_script, StringCopy copy_string = jsc_value_to_string) {
    GObjectPtr<JSCValue> message(jsc_context_evaluate(
        context.get(), ("({ cmd: '" + name + "', args: " + args_script + " })").c_str(), -1));
    auto call = read_call_message(message.get(), std::move(copy_string));
    ASSERT_TRUE(call) << call.error();
    calls.add(testing::own_page_source(page), std::move(call).value(),
              CommandReply([this, name](CommandOutcome outcome) { answered.emplace_back(name, outcome.error); }));
  }
  // Runs the main loop until `count` calls have been handed on, or for a thousand turns; answers the turns.
  int run_until_handed_on(std::size_t count) {
    int turns = 0;
    for (; handed_on.size() < count && turns < 1000; ++turns) g_main_context_iteration(nullptr, TRUE);
    return turns;
  }

  std::vector<std::pair<std::string, std::size_t>> handed_on;
  std::vector<std::pair<std::string, std::string>> answered;  // name, the text it was rejected with
  const PageCallHandler hand_on = [this](CallSource, std::string name, std::string text, CommandReply) {
    handed_on.emplace_back(std::move(name), text.size());
  };
  GObjectPtr<JSCContext> context{jsc_context_new()};
  ShownPage page;
  ArrivingCalls calls{hand_on};
};

constexpr const char* kLargeText = "JSON.stringify({ text: 'x'.repeat(4 * 1024 * 1024) })";

TEST(ArrivingCalls, CopiesALargeTextOverSeveralTurnsAndHandsTheCallsOnInTheOrderTheyCame) {
  Arrivals arrivals;
  arrivals.arrive("first", "'{}'");
  ASSERT_EQ(arrivals.handed_on.size(), 1u) << "a short text with nothing before it is handed on at once";
  arrivals.arrive("large", kLargeText);
  arrivals.arrive("small", "'{}'");
  EXPECT_EQ(arrivals.handed_on.size(), 1u) << "the large text is copied in later turns, the call after it waits";

  EXPECT_GT(arrivals.run_until_handed_on(3), 4);
  const std::vector<std::pair<std::string, std::size_t>> expected{
      {"first", 2}, {"large", 4 * 1024 * 1024 + 11}, {"small", 2}};
  EXPECT_EQ(arrivals.handed_on, expected);
}

TEST(ArrivingCalls, DropsTheCallsOfAPageThatHasGoneWhileTheirTextIsCopiedOrWaits) {
  Arrivals arrivals;
  arrivals.arrive("update_check", kLargeText);
  arrivals.arrive("plugin:event|listen", R"('{"event":"update://progress","handler":5}')");
  arrivals.page.replace();  // reloaded
  arrivals.arrive("app_version", "'{}'");
  arrivals.run_until_handed_on(1);
  // Let whatever the old page left run out.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(arrivals.handed_on, (std::vector<std::pair<std::string, std::size_t>>{{"app_version", 2}}));
  EXPECT_TRUE(arrivals.answered.empty());
}

TEST(ArrivingCalls, FailsACallWhosePieceCannotBeCopiedAndGoesOnWithTheCallsBehindIt) {
  Arrivals arrivals;
  int pieces = 0;
  // The second piece cannot be had: its text comes back null, as when the engine is out of memory.
  arrivals.arrive("update_check", kLargeText, [&pieces](JSCValue* piece) -> char* {
    return ++pieces == 2 ? nullptr : jsc_value_to_string(piece);
  });
  arrivals.arrive("app_version", "'{}'");
  arrivals.run_until_handed_on(1);
  EXPECT_EQ(arrivals.handed_on, (std::vector<std::pair<std::string, std::size_t>>{{"app_version", 2}}));
  EXPECT_EQ(arrivals.answered, (std::vector<std::pair<std::string, std::string>>{
                                   {"update_check", "the arguments of update_check could not be copied out of the message"}}));
}

}  // namespace
}  // namespace desktop::gtk
