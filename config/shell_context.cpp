/*
 * Assembles the application context from compiled-in configuration, package details, icon and
 * permissions, and passes the embedded assets through.
 */
#include "shell_context.h"

#include "default_window_icon.h"
#include "permissions.h"
#include "shell_config.h"

namespace config {

desktop::ShellContext create_shell_context(desktop::EmbeddedAssets assets) {
  // The access table the authority checks calls against is built from this catalog.
  auto catalog = build_permission_catalog();
  return desktop::ShellContext{
      .config = build_app_config(),
      .assets = assets,
      .default_window_icon = load_default_window_icon(),
      .package_details = build_package_details(),
      .authority = std::make_unique<desktop::CommandAuthority>(build_access_table(catalog)),
  };
}

}  // namespace config
