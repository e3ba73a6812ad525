#pragma once
// Assembles the application (plugins, setup hook, command handler) and runs it from its context.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_call.h"
#include "plugin.h"
#include "result.h"
#include "shell_context.h"
#include "shell_handle.h"
#include "single_instance.h"
#include "window_backend.h"

namespace desktop {

// Runs once on the main thread when the event loop is ready and the windows exist.
using SetupHook = std::function<Status(ShellHandle& app)>;

class AppBuilder {
 public:
  explicit AppBuilder(std::unique_ptr<WindowBackend> backend);

  AppBuilder& register_plugin(std::unique_ptr<Plugin> plugin);
  AppBuilder& set_setup_hook(SetupHook hook);
  AppBuilder& set_command_handler(CommandHandler handler);

  // Builds the application and runs the event loop. When the last window closes the process exits
  // with code 0; a window that cannot be created ends it with the "Failed to setup app: " report.
  // When another copy runs on the same data directory, this one asks it to bring its window to the
  // front and exits with code 0 before it creates a window. Comes back only with a build error.
  Error build_and_run(ShellContext context);

 private:
  Status claim_data_directory(const std::string& identifier, std::optional<PrimaryInstance>& instance);

  std::unique_ptr<WindowBackend> backend_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_hook_;
  CommandHandler command_handler_;
};

// A builder on this platform's window back end (GTK on Linux).
AppBuilder new_app_builder(bool automation_allowed);

}  // namespace desktop
