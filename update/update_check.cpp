/*
 * Answers update_check: obtains an update client, asks it for a release, and reports whether one
 * is newer than the running version. A failure to obtain the client becomes a "RUNTIME: " text and
 * a failed check becomes an "OFFLINE: " text. A found release is stored in UpdateState as the
 * pending update for update_install, and one diagnostic line is written.
 */
#include "update_client_access.h"
#include "update_commands.h"
#include "update_state.h"

namespace update {

desktop::Result<nlohmann::json> update_check(desktop::ShellHandle& app) {
  auto client = get_updater(app);
  if (!client) return desktop::Error{"RUNTIME: updater 不可用: " + client.error()};
  auto found = client.value().check_release();
  if (!found) return desktop::Error{"OFFLINE: 更新检查失败: " + found.error()};
  if (!found.value()) {
    return nlohmann::json{{"available", false}, {"current", app.package_info().version.to_string()}};
  }

  PendingUpdate update = std::move(*found.value());
  // The fields are copied out before the update is moved into the state.
  const std::string version = update.version;
  const std::string current = update.current_version;
  const std::string notes = update.notes.value_or("");
  if (auto state = app.get_state<UpdateState>()) state->put(std::move(update));
  write_diagnostic("update_check → 新版本 " + version + "（待用户点击安装，当前 " + current + "）");
  return nlohmann::json{{"available", true}, {"current", current}, {"notes", notes}, {"version", version}};
}

}  // namespace update
