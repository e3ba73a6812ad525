/*
 * Assembles and starts the application: makes the standard streams harmless, builds the app with
 * the updater plugin, the setup hook and the update command handler, creates the shell context on
 * its own thread around the embedded web files, then runs the event loop. on_setup places the
 * pending-update state that the update commands read, and it queues the removal of installers that
 * earlier runs left behind.
 */
#include "lib.h"

#include <cstring>
#include <memory>

#include "config/build_settings.h"
#include "config/shell_context.h"
#include "context_thread.h"
#include "desktop/app_builder.h"
#include "desktop/fatal.h"
#include "desktop/updater/update_client.h"
#include "desktop/updater_plugin.h"
#include "embedded_web_files.h"
#include "standard_streams.h"
#include "update/update_commands.h"
#include "update/update_state.h"

namespace shell {
namespace {

bool automation_requested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) return true;
  }
  return false;
}

desktop::UpdaterOptions updater_options() {
  desktop::UpdaterOptions options;
  // An extra CA file is set only when the configured path's first character is not NUL.
  if (*config::kUpdaterExtraCaFile) options.extra_ca_file = config::kUpdaterExtraCaFile;
  return options;
}

}  // namespace

desktop::ShellContext context_thread_main(desktop::EmbeddedAssets assets) { return config::create_shell_context(assets); }

desktop::Status on_setup(desktop::ShellHandle& app) {
  app.manage_state(std::make_shared<update::UpdateState>());
  // A new start: what installs of earlier runs left behind when their process ended goes now, off the
  // start path. Should no worker start for it, the next start removes it.
  (void)app.runtime().spawn_task(kAbandonedInstallersQueue, [] {
    desktop::updater::remove_abandoned_installers(desktop::updater::UpdaterConfig{});
  });
  return desktop::success();
}

void run_app(int argc, char** argv) {
  protect_standard_streams();
  auto builder = desktop::new_app_builder(automation_requested(argc, argv));
  builder.register_plugin(std::make_unique<desktop::UpdaterPlugin>(updater_options()));
  builder.set_setup_hook(on_setup);
  builder.set_command_handler(update::dispatch_command);

  const desktop::EmbeddedAssets assets{ASSET_TABLE, ASSET_SCRIPT_HASHES};
  auto context = create_context_on_thread([&] { return context_thread_main(assets); });

  // Any return from build_and_run is treated as a fatal start-up error, reported with its
  // description.
  auto error = builder.build_and_run(std::move(context));
  desktop::exit_with_fatal_error("error while running 澄枢经营版: " + error.description);
}

}  // namespace shell
