#pragma once
// The shell's own commands: app_version, update_check and update_install.
#include <nlohmann/json.hpp>

#include "desktop/command_call.h"
#include "desktop/result.h"
#include "desktop/shell_handle.h"

namespace update {

// The command handler: matches the whole command name, case-sensitively. app_version answers at
// once; the update commands run as tasks on the asynchronous runtime and answer from there.
// Answers false, leaving the reply untouched, for any other name.
bool dispatch_command(desktop::CommandCall& call);

// {version}: the package version in its text form. Cannot fail.
nlohmann::json app_version(desktop::ShellHandle& app);

// A command of the asynchronous runtime: its answer object, or the failure text the page receives.
using AsyncCommand = desktop::Result<nlohmann::json> (*)(desktop::ShellHandle& app);

// {available, current[, notes, version]} or an "OFFLINE: " / "RUNTIME: " text (update_check.cpp).
desktop::Result<nlohmann::json> update_check(desktop::ShellHandle& app);
// {started, version} or an "ARGS_INVALID: " / "RUNTIME: " text (update_install.cpp).
desktop::Result<nlohmann::json> update_install(desktop::ShellHandle& app);

}  // namespace update
