#include "call_arguments.h"

#include "page_call_limits.h"

namespace desktop {
namespace {

// Thrown by the reader's callback to stop at the first level past the limit; caught below.
struct TooDeep {};

}  // namespace

std::string arguments_too_large(std::string_view command) {
  return "invalid arguments for " + std::string(command) + ": their JSON text is longer than 16 MiB (" +
         std::to_string(kMaxArgumentsText) + " characters)";
}

std::string arguments_not_copied(std::string_view command) {
  return "the arguments of " + std::string(command) + " could not be copied out of the message";
}

std::string arguments_not_read(std::string_view command, std::string_view why) {
  return "the arguments of " + std::string(command) + " could not be read: " + std::string(why);
}

Result<nlohmann::json> read_call_arguments(std::string_view command, std::string_view text) {
  // The reader takes a NUL for the end of the text; the message's reader refuses texts that hold one.
  if (text.find('\0') != std::string_view::npos) return Error{std::string(kInvalidCommandMessage)};
  // `depth` counts the arrays and objects around the one that starts.
  const auto check_depth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool starts = event == nlohmann::json::parse_event_t::object_start ||
                        event == nlohmann::json::parse_event_t::array_start;
    if (starts && depth >= static_cast<int>(kMaxArgumentsDepth)) throw TooDeep{};
    return true;
  };
  try {
    auto value = nlohmann::json::parse(text, check_depth, false);
    if (value.is_discarded()) return Error{std::string(kInvalidCommandMessage)};
    return value;
  } catch (const TooDeep&) {
    return Error{"invalid arguments for " + std::string(command) + ": they are nested deeper than " +
                 std::to_string(kMaxArgumentsDepth) + " levels"};
  }
}

}  // namespace desktop
