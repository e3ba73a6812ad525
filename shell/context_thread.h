#pragma once
#include <functional>

#include "desktop/shell_context.h"

namespace shell {

inline constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

// Runs `create` on a named thread with an 8 MiB stack (`stack_bytes`) and waits for it. A thread
// that cannot be started, or a creation that panics (throws), ends the process with its report and
// exit code 101.
desktop::ShellContext create_context_on_thread(const std::function<desktop::ShellContext()>& create,
                                               std::size_t stack_bytes = kContextThreadStackBytes);

}  // namespace shell
