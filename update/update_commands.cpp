#include "update_commands.h"

#include <array>
#include <string_view>

namespace update {
namespace {

void answer_now(desktop::CommandCall& call) { call.reply.resolve(app_version(call.app)); }

// Queues `command` on the runtime, behind the earlier calls of the same command; the task owns the
// reply and answers it when the command ends.
template <AsyncCommand command>
void answer_from_runtime(desktop::CommandCall& call) {
  auto queued = call.app.runtime().spawn_task(call.name, [reply = call.reply, &app = call.app] {
    auto answer = command(app);
    if (answer.ok()) {
      reply.resolve(std::move(answer).value());
    } else {
      reply.reject(answer.error());
    }
  });
  if (!queued) call.reply.reject("RUNTIME: 无法启动命令: " + queued.error());
}

struct CommandEntry {
  std::string_view name;
  void (*run)(desktop::CommandCall&);
};

constexpr std::array kCommandTable{
    CommandEntry{"app_version", answer_now},
    CommandEntry{"update_check", answer_from_runtime<update_check>},
    CommandEntry{"update_install", answer_from_runtime<update_install>},
};

}  // namespace

bool dispatch_command(desktop::CommandCall& call) {
  for (const auto& entry : kCommandTable) {
    if (entry.name == call.name) {
      entry.run(call);
      return true;
    }
  }
  return false;
}

nlohmann::json app_version(desktop::ShellHandle& app) {
  return nlohmann::json{{"version", app.package_info().version.to_string()}};
}

}  // namespace update
