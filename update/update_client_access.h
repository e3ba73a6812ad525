#pragma once
// The update client as the update commands obtain it: built per call from the updater plugin's
// settings and options and the package version.
#include "desktop/result.h"
#include "desktop/shell_handle.h"
#include "desktop/updater/update_client.h"

namespace update {

desktop::Result<desktop::updater::UpdateClient> get_updater(desktop::ShellHandle& app);

// Writes one diagnostic line: the tag "[vra-updater] ", the text and a line feed.
void write_diagnostic(std::string_view text);

}  // namespace update
