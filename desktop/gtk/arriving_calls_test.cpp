#include "arriving_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/gtk/gobject_ptr.h"

namespace desktop::gtk {
namespace {

const CallSource kViewPage{.window = "main", .webview = "main", .origin = {.own = true, .address = "app://localhost/"}};

TEST(ArrivingCalls, CopiesALargeTextOverSeveralTurnsAndHandsTheCallsOnInTheOrderTheyCame) {
  std::vector<std::pair<std::string, std::size_t>> handed_on;  // name, length of the text
  const PageCallHandler hand_on = [&](CallSource, std::string name, std::string text, CommandReply) {
    handed_on.emplace_back(std::move(name), text.size());
  };
  ArrivingCalls arrivals(hand_on);
  GObjectPtr<JSCContext> context(jsc_context_new());
  auto arrive = [&](const char* script) {
    GObjectPtr<JSCValue> message(jsc_context_evaluate(context.get(), script, -1));
    auto call = read_call_message(message.get());
    ASSERT_TRUE(call) << call.error();
    arrivals.add(kViewPage, std::move(call).value(), CommandReply([](CommandOutcome) {}));
  };

  arrive("({ cmd: 'first', args: '{}' })");
  ASSERT_EQ(handed_on.size(), 1u) << "a short text with nothing before it is handed on at once";
  arrive("({ cmd: 'large', args: JSON.stringify({ text: 'x'.repeat(4 * 1024 * 1024) }) })");
  arrive("({ cmd: 'small', args: '{}' })");
  EXPECT_EQ(handed_on.size(), 1u) << "the large text is copied in later turns, the call after it waits";

  int turns = 0;
  while (handed_on.size() < 3 && turns < 1000) {
    g_main_context_iteration(nullptr, TRUE);
    ++turns;
  }
  EXPECT_GT(turns, 4);
  const std::vector<std::pair<std::string, std::size_t>> expected{
      {"first", 2}, {"large", 4 * 1024 * 1024 + 11}, {"small", 2}};
  EXPECT_EQ(handed_on, expected);
}

}  // namespace
}  // namespace desktop::gtk
