/*
 * Tests read_call_message and CallMessage on messages built by script in a fresh JavaScript
 * context: exact copies of names and arguments, arguments copied over several pieces, and the
 * refusal text for each kind of message turned down.
 */
#include "call_message.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/gtk/gobject_ptr.h"

namespace desktop::gtk {
namespace {

struct Copied {
  std::string name;
  std::string text;
  int pieces = 0;
};

// Reads the message that `script` makes, as the shell's channel receives it, and copies its text.
Result<Copied> read(const std::string& script, StringCopy copy_string = jsc_value_to_string) {
  GObjectPtr<JSCContext> context(jsc_context_new());
  GObjectPtr<JSCValue> message(jsc_context_evaluate(context.get(), ("(" + script + ")").c_str(), -1));
  auto call = read_call_message(message.get(), std::move(copy_string));
  if (!call) return Error{call.error()};
  // pieces counts calls to copy_piece: one for the first and one more for each kPartly answer, so
  // a text copied whole at once gives 1. The loop stops at the first answer that is not kPartly.
  Copied copied{.name = call.value().name(), .text = {}, .pieces = 1};
  while (call.value().copy_piece() == CallMessage::Copy::kPartly) ++copied.pieces;
  copied.text = call.value().take_text();
  return copied;
}

TEST(CallMessage, ReadsTheNameAndCopiesTheArgumentsTextExactly) {
  auto call = read(R"js({ cmd: 'app_version', args: '{"nested":[1,"é"]}' })js");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call.value().name, "app_version");
  EXPECT_EQ(call.value().text, R"({"nested":[1,"é"]})");
  EXPECT_EQ(call.value().pieces, 1);
  // 256 UTF-16 code units is the longest name taken.
  auto longest = read("{ cmd: 'x'.repeat(256), args: '{}' }");
  ASSERT_TRUE(longest) << longest.error();
  EXPECT_EQ(longest.value().name, std::string(256, 'x'));

  // A text of many pieces whose surrogate pairs straddle where a piece would end.
  auto large = read(R"js({ cmd: 'app_version', args: 'a' + '😀é'.repeat(300000) })js");
  ASSERT_TRUE(large) << large.error();
  std::string expected = "a";
  for (int i = 0; i < 300000; ++i) expected += "😀é";
  EXPECT_EQ(large.value().text, expected);
  EXPECT_GT(large.value().pieces, 1);
}

TEST(CallMessage, RefusesWhatItCannotReadExactlyOrIsTooLarge) {
  // Names of 257 units and of 20 MiB are both shown as their first 256 units and an ellipsis.
  const std::string cut_name = "Command " + std::string(256, 'x') + "… not found";
  const std::string too_large = "invalid arguments for app_version: their JSON text is longer than 16 MiB (16777216 characters)";
  // A NUL in the arguments is refused even when valid JSON comes before it, since the copied text
  // would end at the NUL and the rest would go unseen.
  const struct {
    const char* script;
    std::string refusal;
  } cases[] = {
      {R"js({ cmd: 'update_install\0x', args: '{}' })js", R"(Command update_install\u0000x not found)"},
      {R"js({ cmd: 'update_install\uD800x', args: '{}' })js", R"(Command update_install\ud800x not found)"},
      {R"js({ cmd: 'app_version\uDC00', args: '{}' })js", R"(Command app_version\udc00 not found)"},
      {"{ cmd: 'x'.repeat(257), args: '{}' }", cut_name},
      {"{ cmd: 'x'.repeat(20 * 1024 * 1024), args: '{}' }", cut_name},
      {"{ cmd: 'app_version', args: 'x'.repeat(16 * 1024 * 1024 + 1) }", too_large},
      {"{ cmd: 'app_version', args: '{}\\uD800' }", "invalid command message"},
      {"{ cmd: 'app_version', args: '{}\\u0000junk' }", "invalid command message"},
      {R"js({ cmd: 'plugin:event|listen', args: '{"event":"window://resized","handler":5}\u0000 not json' })js",
       "invalid command message"},
      {"{ cmd: 'app_version', args: {} }", "invalid command message"},
      {"{ cmd: 7, args: '{}' }", "invalid command message"},
      {"'app_version'", "invalid command message"},
      {"null", "invalid command message"},
  };
  for (const auto& c : cases) {
    auto call = read(c.script);
    ASSERT_FALSE(call) << c.script;
    EXPECT_EQ(call.error(), c.refusal) << c.script;
  }
}

// Here only the name's copy fails; the answer's absent problem member is read without a copy, so
// it is the name that makes the message invalid.
TEST(CallMessage, RefusesAMessageWhoseNameCannotBeCopied) {
  const auto call = read("{ cmd: 'app_version', args: '{}' }", [](JSCValue*) -> char* { return nullptr; });
  ASSERT_FALSE(call);
  EXPECT_EQ(call.error(), "invalid command message");
}

}  // namespace
}  // namespace desktop::gtk
