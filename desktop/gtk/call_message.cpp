#include "call_message.h"

#include <optional>
#include <string_view>

#include "desktop/call_arguments.h"
#include "desktop/command_bridge.h"
#include "desktop/page_call_limits.h"

namespace desktop::gtk {
namespace {

// The length of one piece of the arguments' text, in UTF-16 code units: about a millisecond to copy.
constexpr std::uint32_t kPieceLength = 256 * 1024;

// Runs in the message's own script context (the shell's, not the page's), where a string's length
// and form are known without copying it, and reads each member once. Answers what is wrong with the
// message and, for a refused name, the name as it may be shown: JSON escapes for NUL, other control
// characters and unpaired surrogates, cut after the longest name with an ellipsis. Otherwise answers
// the name, the arguments' length and a function that gives their text piece by piece ({piece,
// last}), never cutting a surrogate pair. A NUL is refused in both texts because a copied string ends at its first NUL.
constexpr const char* kMessageCheck = R"JS(
((message, maxName, maxArguments, pieceLength) => {
  if (message === null || typeof message !== 'object') return { problem: 'message' };
  const { cmd, args } = message;
  if (typeof cmd !== 'string' || typeof args !== 'string') return { problem: 'message' };
  if (cmd.length > maxName || cmd.includes('\0') || !cmd.isWellFormed()) {
    const shown = JSON.stringify(cmd.slice(0, maxName)).slice(1, -1);
    return { problem: 'name', shown: cmd.length > maxName ? `${shown}…` : shown };
  }
  if (args.length > maxArguments) return { problem: 'arguments', cmd };
  if (args.includes('\0') || !args.isWellFormed()) return { problem: 'message' };
  let from = 0;
  const nextPiece = () => {
    let to = Math.min(from + pieceLength, args.length);
    if (to < args.length && (args.charCodeAt(to - 1) & 0xfc00) === 0xd800) to -= 1;
    const piece = args.slice(from, to);
    from = to;
    return { piece, last: from >= args.length };
  };
  return { cmd, nextPiece, length: args.length };
})
)JS";

GObjectPtr<JSCValue> member(JSCValue* object, const char* name) {
  return GObjectPtr<JSCValue>(jsc_value_object_get_property(object, name));
}

// A string member as UTF-8: empty when it is absent or no string, none when it cannot be copied.
std::optional<std::string> member_text(JSCValue* object, const char* name, const StringCopy& copy_string) {
  auto value = member(object, name);
  if (!value || !jsc_value_is_string(value.get())) return "";
  GCharPtr text(copy_string(value.get()));
  if (!text) {
    jsc_context_clear_exception(jsc_value_get_context(value.get()));
    return std::nullopt;
  }
  return text.get();
}

}  // namespace

CallMessage::Copy CallMessage::copy_piece() {
  if (!next_piece_) return Copy::kWhole;
  // Room for the longest UTF-8 form of the text, taken when its copy starts rather than while it waits
  // behind other calls: growing it as the pieces come would copy all that came before, megabytes at a
  // time, on the main loop. Pages are used as written.
  if (text_.empty()) text_.reserve(3 * length_);
  GObjectPtr<JSCValue> answer(jsc_value_function_call(next_piece_.get(), G_TYPE_NONE));
  JSCContext* context = jsc_value_get_context(next_piece_.get());
  GObjectPtr<JSCValue> piece;
  if (answer) piece = member(answer.get(), "piece");
  GCharPtr text(piece && jsc_value_is_string(piece.get()) ? copy_string_(piece.get()) : nullptr);
  if (jsc_context_get_exception(context) || !text) {
    // Without this piece the text would be cut or spliced: the call fails instead.
    jsc_context_clear_exception(context);
    next_piece_.reset();
    text_ = std::string();
    return Copy::kFailed;
  }
  text_ += text.get();
  GObjectPtr<JSCValue> last(member(answer.get(), "last"));
  if (last && jsc_value_to_boolean(last.get())) next_piece_.reset();
  return next_piece_ ? Copy::kPartly : Copy::kWhole;
}

Result<CallMessage> read_call_message(JSCValue* message, StringCopy copy_string) {
  JSCContext* context = jsc_value_get_context(message);
  GObjectPtr<JSCValue> check(jsc_context_evaluate(context, kMessageCheck, -1));
  GObjectPtr<JSCValue> answer(check && jsc_value_is_function(check.get())
                                  ? jsc_value_function_call(check.get(), JSC_TYPE_VALUE, message, G_TYPE_UINT,
                                                            kMaxCommandName, G_TYPE_UINT, kMaxArgumentsText, G_TYPE_UINT,
                                                            kPieceLength, G_TYPE_NONE)
                                  : nullptr);
  if (jsc_context_get_exception(context)) {
    jsc_context_clear_exception(context);
    return Error{std::string(kInvalidCommandMessage)};
  }
  if (!answer || !jsc_value_is_object(answer.get())) return Error{std::string(kInvalidCommandMessage)};
  const auto problem = member_text(answer.get(), "problem", copy_string);
  // The command's name, or for a refused name the name as it may be shown.
  const auto name = member_text(answer.get(), problem == "name" ? "shown" : "cmd", copy_string);
  if (!problem || !name) return Error{std::string(kInvalidCommandMessage)};
  if (*problem == "name") return Error{command_not_found(*name)};
  if (*problem == "arguments") return Error{arguments_too_large(*name)};
  auto next_piece = member(answer.get(), "nextPiece");
  if (!problem->empty() || !next_piece || !jsc_value_is_function(next_piece.get())) {
    return Error{std::string(kInvalidCommandMessage)};
  }
  CallMessage call;
  call.name_ = *name;
  call.next_piece_ = std::move(next_piece);
  call.copy_string_ = std::move(copy_string);
  GObjectPtr<JSCValue> length(member(answer.get(), "length"));
  call.length_ = static_cast<std::size_t>(length ? jsc_value_to_double(length.get()) : 0);
  return call;
}

}  // namespace desktop::gtk
