/*
 * Checks read_call_arguments at the nesting limit and on the texts it refuses. Nesting of 1000
 * levels of arrays or objects is read, and 1001 levels are refused in the bridge script's words. A
 * text that holds a NUL, is cut short, holds two values or is empty gets the invalid command
 * message instead.
 */
#include "call_arguments.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop {
namespace {

// Puts `levels` openings before a 1 and as many closings after it, so nested("[", "]", 2) is
// "[[1]]"; the reserved size is exactly the text's length.
std::string nested(const std::string& open, const std::string& close, std::size_t levels) {
  std::string text;
  text.reserve(levels * (open.size() + close.size()) + 1);
  for (std::size_t i = 0; i < levels; ++i) text += open;
  text += "1";
  for (std::size_t i = 0; i < levels; ++i) text += close;
  return text;
}

TEST(CallArguments, ReadsJsonDataNestedAsDeepAsTheBridgeScriptSends) {
  auto args = read_call_arguments("app_version", R"({"nested":[1,"é",null]})");
  ASSERT_TRUE(args) << args.error();
  EXPECT_EQ(args.value(), (nlohmann::json{{"nested", {1, "é", nullptr}}}));
  // Each pair nests 1000 levels, the deepest that is read; the object form puts a key before each
  // level.
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{R"({"a":)", "}"}}) {
    auto deepest = read_call_arguments("app_version", nested(open, close, 1000));
    EXPECT_TRUE(deepest) << open << ": " << deepest.error();
  }
}

TEST(CallArguments, RefusesWhatIsNotExactlyOneJsonValueOrIsNestedTooDeep) {
  const std::string too_deep = "invalid arguments for app_version: they are nested deeper than 1000 levels";
  const struct {
    std::string text;
    std::string refusal;
  } cases[] = {
      {std::string("{}\0junk", 7), "invalid command message"},
      {std::string(R"({"event":"window://resized","handler":5})") + '\0' + " not json", "invalid command message"},
      {"{", "invalid command message"},
      {"{} {}", "invalid command message"},
      {"", "invalid command message"},
      {nested("[", "]", 1001), too_deep},
      {nested(R"({"a":)", "}", 1001), too_deep},
      {nested("[", "]", 4'000'000), too_deep},
      {std::string(4'000'000, '['), too_deep},  // refused where the limit is passed, not at the text's end
  };
  for (const auto& c : cases) {
    auto args = read_call_arguments("app_version", c.text);
    // Only the first 40 characters are printed, since some texts run to millions.
    ASSERT_FALSE(args) << c.text.substr(0, 40);
    EXPECT_EQ(args.error(), c.refusal) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace desktop
