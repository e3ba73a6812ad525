#pragma once
// Starts a prepared installer on this system.
#include "installer_file.h"
#include "desktop/result.h"

namespace desktop::updater {

/// Starts the installer with the program and arguments the Windows shell would get, as a separate
/// process with an argument vector (no command shell). Comes back once it runs or has failed; a
/// failure carries the system's description.
Status start_installer(const PreparedInstaller& installer);

}  // namespace desktop::updater
