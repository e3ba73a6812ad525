#pragma once
#include "desktop/embedded_assets.h"
#include "desktop/shell_context.h"

namespace config {

// Builds the whole application context from compiled-in values; runs once, on the context thread.
desktop::ShellContext create_shell_context(desktop::EmbeddedAssets assets);

}  // namespace config
