#include "update_commands.h"
#include "update_state.h"

namespace update {

desktop::Result<nlohmann::json> update_install(desktop::ShellHandle& app) {
  auto state = app.get_state<UpdateState>();
  auto pending = state ? state->take() : std::nullopt;
  if (!pending) return desktop::Error{"ARGS_INVALID: 没有待安装的更新（请先 update_check）"};
  // Download, verification and the installer's start arrive with the update client (desktop/updater).
  return desktop::Error{"RUNTIME: 安装失败: the update client is not part of this build"};
}

}  // namespace update
