#pragma once
// Reads a command message the page posted to the shell's channel ({cmd, args}, the arguments as JSON
// text), whatever script posted it. What the shell cannot read exactly, or that is larger than any
// command takes, is refused before it is copied out of the script value.
#include <jsc/jsc.h>

#include <string>

#include "desktop/gtk/gobject_ptr.h"
#include "desktop/result.h"

namespace desktop::gtk {

// A message taken for a call: the command's name, and the arguments' text, copied out of the
// message a piece at a time (a text of 16 MiB copied whole holds up the main loop for a tenth of a
// second and more). Main thread only: it keeps the message's script value.
class CallMessage {
 public:
  const std::string& name() const { return name_; }
  // Copies the next piece of the text onto what has been copied; true once the text is whole.
  bool copy_piece();
  // The whole text, once `copy_piece` has answered true.
  std::string take_text() { return std::move(text_); }

 private:
  friend Result<CallMessage> read_call_message(JSCValue* message);
  std::string name_;
  GObjectPtr<JSCValue> next_piece_;  // a function of the message's context: the next piece, or null
  std::string text_;
};

// The call, or the text it is refused with: a name holding a NUL, not well-formed (an unpaired
// surrogate) or longer than 256 UTF-16 code units is no command ("Command … not found", the name
// shown with such characters escaped and cut after 256 units); arguments longer than 16 MiB of
// text are refused as too large; arguments holding a NUL or an unpaired surrogate, and anything
// else that is not {cmd: string, args: string}, are an invalid command message. Whether the text
// is JSON is for its reader (desktop/call_arguments.h) to say.
Result<CallMessage> read_call_message(JSCValue* message);

}  // namespace desktop::gtk
