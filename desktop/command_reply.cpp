/*
 * Keeps a reply's answered flag and its delivery in shared state, so every copy of a CommandReply
 * shares one answer.
 */
#include "command_reply.h"

#include <atomic>

namespace desktop {

struct CommandReply::State {
  std::atomic<bool> answered{false};
  std::function<void(CommandOutcome)> deliver;
};

CommandReply::CommandReply(std::function<void(CommandOutcome)> deliver) : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
}

void CommandReply::resolve(nlohmann::json value) const {
  answer(CommandOutcome{.resolved = true, .value = std::move(value), .error = {}});
}

void CommandReply::reject(std::string text) const {
  answer(CommandOutcome{.resolved = false, .value = nullptr, .error = std::move(text)});
}

void CommandReply::answer(CommandOutcome outcome) const {
  // exchange sets the flag and returns its old value in one step, so among racing answers from any
  // threads only the first delivers.
  if (state_->answered.exchange(true)) return;
  state_->deliver(std::move(outcome));
}

}  // namespace desktop
