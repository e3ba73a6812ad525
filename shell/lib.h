#pragma once
// Process entry and application assembly.
#include <string_view>

#include "desktop/embedded_assets.h"
#include "desktop/result.h"
#include "desktop/shell_context.h"
#include "desktop/shell_handle.h"

namespace shell {

// The start-up sequence; never comes back: the process ends with the event loop (exit code 0)
// or with a start-up failure (exit code 101). `--automation` lets a WebDriver session drive it.
[[noreturn]] void run_app(int argc, char** argv);

// Body of the context thread.
desktop::ShellContext context_thread_main(desktop::EmbeddedAssets assets);

// The runtime queue on which on_setup removes the installer directories earlier runs left behind.
inline constexpr std::string_view kAbandonedInstallersQueue = "remove_abandoned_installers";

// Places the empty pending-update state and queues that removal; cannot fail.
desktop::Status on_setup(desktop::ShellHandle& app);

}  // namespace shell
