#include "call_message.h"

#include <cstdint>
#include <string_view>

#include "desktop/command_bridge.h"
#include "desktop/gtk/gobject_ptr.h"

namespace desktop::gtk {
namespace {

// The longest command name and argument text the shell reads, in UTF-16 code units (the page's
// bridge script refuses the same before it posts).
constexpr std::uint32_t kMaxName = 256;
constexpr std::uint32_t kMaxArguments = 16 * 1024 * 1024;
constexpr std::string_view kInvalidMessage = "invalid command message";

// Runs in the message's own script context (the shell's, not the page's), where a string's length
// and form are known without copying it. Answers null for a readable message, else what is wrong
// with it and, for a refused name, the name as it may be shown: JSON escapes for NUL, other control
// characters and unpaired surrogates, cut after the longest name with an ellipsis.
constexpr const char* kMessageCheck = R"JS(
((message, maxName, maxArguments) => {
  if (message === null || typeof message !== 'object') return { problem: 'message' };
  const { cmd, args } = message;
  if (typeof cmd !== 'string' || typeof args !== 'string') return { problem: 'message' };
  if (cmd.length > maxName || cmd.includes('\0') || !cmd.isWellFormed()) {
    const shown = JSON.stringify(cmd.slice(0, maxName)).slice(1, -1);
    return { problem: 'name', shown: cmd.length > maxName ? `${shown}…` : shown };
  }
  if (args.length > maxArguments) return { problem: 'arguments' };
  if (!args.isWellFormed()) return { problem: 'message' };
  return null;
})
)JS";

// A string member as UTF-8; null when it is absent or no string.
GCharPtr member_chars(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> member(jsc_value_object_get_property(object, name));
  return GCharPtr(member && jsc_value_is_string(member.get()) ? jsc_value_to_string(member.get()) : nullptr);
}

std::string member_text(JSCValue* object, const char* name) {
  GCharPtr text = member_chars(object, name);
  return text ? text.get() : "";
}

}  // namespace

Result<CallMessage> read_call_message(JSCValue* message) {
  JSCContext* context = jsc_value_get_context(message);
  GObjectPtr<JSCValue> check(jsc_context_evaluate(context, kMessageCheck, -1));
  GObjectPtr<JSCValue> problem(check && jsc_value_is_function(check.get())
                                   ? jsc_value_function_call(check.get(), JSC_TYPE_VALUE, message, G_TYPE_UINT, kMaxName,
                                                             G_TYPE_UINT, kMaxArguments, G_TYPE_NONE)
                                   : nullptr);
  if (jsc_context_get_exception(context)) {
    jsc_context_clear_exception(context);
    return Error{std::string(kInvalidMessage)};
  }
  if (!problem || !jsc_value_is_null(problem.get())) {
    const std::string kind = problem ? member_text(problem.get(), "problem") : "";
    if (kind == "name") return Error{command_not_found(member_text(problem.get(), "shown"))};
    if (kind == "arguments") {
      return Error{"invalid arguments for " + member_text(message, "cmd") +
                   ": their JSON text is longer than 16 MiB (" + std::to_string(kMaxArguments) + " characters)"};
    }
    return Error{std::string(kInvalidMessage)};
  }
  GCharPtr args_text = member_chars(message, "args");
  auto args = nlohmann::json::parse(std::string_view(args_text.get()), nullptr, false);
  args_text.reset();
  if (args.is_discarded()) return Error{std::string(kInvalidMessage)};
  return CallMessage{.name = member_text(message, "cmd"), .args = std::move(args)};
}

}  // namespace desktop::gtk
