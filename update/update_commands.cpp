#include "update_commands.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "update_client_access.h"

namespace update {
namespace {

void answer_now(desktop::CommandCall& call) { call.reply.resolve(app_version(call.app)); }

// How a command of the runtime fails when it throws instead of answering: its failure text, and the
// diagnostic line it writes on a failure (empty: none), each followed by the description.
struct FailureTexts {
  std::string_view answer;
  std::string_view diagnostic;
};

std::string description_of(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(std::move(thrown));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

// Runs `command`; a throw ends it as a failure of the command, with its failure text.
template <AsyncCommand command, const FailureTexts& failure>
desktop::Result<nlohmann::json> run_to_an_answer(desktop::ShellHandle& app) {
  try {
    return command(app);
  } catch (...) {
    const std::string description = description_of(std::current_exception());
    if (!failure.diagnostic.empty()) write_diagnostic(std::string(failure.diagnostic) + description);
    return desktop::Error{std::string(failure.answer) + description};
  }
}

// Queues `command` on the runtime, behind the earlier calls of the same command; the task owns the
// reply and answers it when the command ends.
template <AsyncCommand command, const FailureTexts& failure>
void answer_from_runtime(desktop::CommandCall& call) {
  auto queued = call.app.runtime().spawn_task(call.name, [reply = call.reply, &app = call.app] {
    auto answer = run_to_an_answer<command, failure>(app);
    if (answer.ok()) {
      reply.resolve(std::move(answer).value());
    } else {
      reply.reject(answer.error());
    }
  });
  if (!queued) call.reply.reject("RUNTIME: 无法启动命令: " + queued.error());
}

constexpr FailureTexts kCheckFailure{.answer = "OFFLINE: 更新检查失败: ", .diagnostic = ""};
constexpr FailureTexts kInstallFailure{.answer = "RUNTIME: 安装失败: ", .diagnostic = "update_install 失败: "};

struct CommandEntry {
  std::string_view name;
  void (*run)(desktop::CommandCall&);
};

constexpr std::array kCommandTable{
    CommandEntry{"app_version", answer_now},
    CommandEntry{"update_check", answer_from_runtime<update_check, kCheckFailure>},
    CommandEntry{"update_install", answer_from_runtime<update_install, kInstallFailure>},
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
