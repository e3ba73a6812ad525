#pragma once
// Reads a command message the page posted to the shell's channel ({cmd, args}, the arguments as JSON
// text), whatever script posted it. What the shell cannot read exactly, or that is larger than any
// command takes, is refused before it is copied out of the script value or parsed.
#include <jsc/jsc.h>

#include <string>

#include <nlohmann/json.hpp>

#include "desktop/result.h"

namespace desktop::gtk {

struct CallMessage {
  std::string name;
  nlohmann::json args;
};

// The call, or the text it is refused with: a name holding a NUL, not well-formed (an unpaired
// surrogate) or longer than 256 UTF-16 code units is no command ("Command … not found", the name
// shown with such characters escaped and cut after 256 units); arguments longer than 16 MiB of
// text are refused as too large; anything else that is not {cmd: string, args: JSON text} is an
// invalid command message.
Result<CallMessage> read_call_message(JSCValue* message);

}  // namespace desktop::gtk
