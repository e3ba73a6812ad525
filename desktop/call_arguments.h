#pragma once
// The argument value of a page's call, read from the JSON text the page posted, and the texts a call
// is refused or fails with when its arguments cannot be taken.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.h"

namespace desktop {

// What a message is refused with when the shell cannot take it for a call: not {cmd, args} of a
// name and one JSON text, or a text that does not hold exactly what the page sent.
inline constexpr std::string_view kInvalidCommandMessage = "invalid command message";

// The refusal of arguments whose text is longer than the limit, in the bridge script's words.
std::string arguments_too_large(std::string_view command);
// The failure of a call whose arguments' text could not be copied out of the page's message.
std::string arguments_not_copied(std::string_view command);
// The failure of a call whose arguments' reader failed with `why` (it ran out of memory, say).
std::string arguments_not_read(std::string_view command, std::string_view why);

// The value of `text`, or its refusal: an invalid command message when it is not exactly one JSON
// value; nested deeper than the limit, in the bridge script's words, as soon as the reading gets
// there (a text of millions of brackets is not read to its end).
Result<nlohmann::json> read_call_arguments(std::string_view command, std::string_view text);

}  // namespace desktop
