#include "update_commands.h"

namespace update {

// The update client arrives with desktop/updater; until it is wired in, the updater cannot be
// obtained and the check fails the way the page expects for that case.
desktop::Result<nlohmann::json> update_check(desktop::ShellHandle& /*app*/) {
  return desktop::Error{"RUNTIME: updater 不可用: the update client is not part of this build"};
}

}  // namespace update
