#include "desktop/updater/download_progress.h"
#include "update_client_access.h"
#include "update_commands.h"
#include "update_state.h"

namespace update {

desktop::Result<nlohmann::json> update_install(desktop::ShellHandle& app) {
  auto state = app.get_state<UpdateState>();
  // take() empties the state, so each release found by update_check is attempted at most once and
  // any retry needs a new check.
  auto pending = state ? state->take() : std::nullopt;
  if (!pending) return desktop::Error{"ARGS_INVALID: 没有待安装的更新（请先 update_check）"};
  write_diagnostic("update_install → 用户点击更新（下载+签名校验+安装）");
  const std::string version = pending->version;

  desktop::updater::DownloadProgress progress;
  auto on_download_chunk = [&](std::uint64_t length, std::optional<std::uint64_t> content_length) {
    // on_chunk may yield no percentage, and then nothing is emitted for that chunk.
    if (auto percent = progress.on_chunk(length, content_length)) {
      app.emit_to_page("update://progress", nlohmann::json{{"percent", *percent}});
    }
  };
  // With the system's start this does not come back on success: the process has ended.
  auto installed = desktop::updater::install_release(*pending, on_download_chunk, [] {});
  if (!installed) {
    write_diagnostic("update_install 失败: " + installed.error());
    return desktop::Error{"RUNTIME: 安装失败: " + installed.error()};
  }
  write_diagnostic("update_install " + version + " 完成，安装器将自动重启");
  return nlohmann::json{{"started", true}, {"version", version}};
}

}  // namespace update
