#pragma once
// Reads a command message the page posted to the shell's channel ({cmd, args}, the arguments as JSON
// text), whatever script posted it. What the shell cannot read exactly, or that is larger than any
// command takes, is refused before it is copied out of the script value.
#include <jsc/jsc.h>

#include <functional>
#include <string>

#include "desktop/gtk/gobject_ptr.h"
#include "desktop/result.h"

namespace desktop::gtk {

// Copies a string of the message out as UTF-8, newly allocated, or answers null when it cannot (the
// engine is out of memory): jsc_value_to_string, unless a test puts another.
using StringCopy = std::function<char*(JSCValue* string)>;

// A message taken for a call: the command's name, and the arguments' text, copied out of the
// message a piece at a time (a text of 16 MiB copied whole holds up the main loop for a tenth of a
// second and more). Main thread only: it keeps the message's script value.
class CallMessage {
 public:
  enum class Copy { kPartly, kWhole, kFailed };

  const std::string& name() const { return name_; }
  // Copies the next piece of the text onto what has been copied. A piece that cannot be copied fails
  // the copy, whose text is then dropped: the message is spent.
  Copy copy_piece();
  // The whole text, once `copy_piece` has answered kWhole.
  std::string take_text() { return std::move(text_); }

 private:
  friend Result<CallMessage> read_call_message(JSCValue*, StringCopy);
  std::string name_;
  std::size_t length_ = 0;           // of the text, in UTF-16 code units
  GObjectPtr<JSCValue> next_piece_;  // a function of the message's context: the next piece, or null
  StringCopy copy_string_;
  std::string text_;
};

// The call, or the text it is refused with: a name holding a NUL, not well-formed (an unpaired
// surrogate) or longer than 256 UTF-16 code units is no command ("Command … not found", the name
// shown with such characters escaped and cut after 256 units); arguments longer than 16 MiB of
// text are refused as too large; arguments holding a NUL or an unpaired surrogate, a name that
// cannot be copied, and anything else that is not {cmd: string, args: string}, are an invalid
// command message. Whether the text is JSON is for its reader (desktop/call_arguments.h) to say.
Result<CallMessage> read_call_message(JSCValue* message, StringCopy copy_string = jsc_value_to_string);

}  // namespace desktop::gtk
