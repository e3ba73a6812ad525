#pragma once
// An update check and an install run whole against one URL, trusting one more certificate authority
// beside the system's: for the probe that runs them in a process of its own and for the stall
// benchmark. The installer an install prepares is not started.
#include <string>

#include "desktop/result.h"

namespace desktop::updater::testing {

// The version the check at `url` found, or "no update".
Result<std::string> check_at(const std::string& url, const std::string& ca);
// "installed" once the release's installer at `url` is downloaded, verified and prepared.
Result<std::string> install_from(const std::string& url, const std::string& ca);

}  // namespace desktop::updater::testing
