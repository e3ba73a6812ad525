#pragma once
// Process entry and application assembly.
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

// Places the empty pending-update state; cannot fail.
desktop::Status on_setup(desktop::ShellHandle& app);

}  // namespace shell
