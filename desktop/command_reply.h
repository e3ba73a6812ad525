#pragma once
// The one answer of a page's command call: resolved with a JSON value or rejected with a text.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace desktop {

struct CommandOutcome {
  bool resolved = false;
  nlohmann::json value;  // when resolved
  std::string error;     // when rejected: reaches the page as a plain string
};

class CommandReply {
 public:
  // `deliver` carries the outcome to the page; it is called at most once, from any thread.
  explicit CommandReply(std::function<void(CommandOutcome)> deliver);

  // The first answer wins; later ones are dropped. Both may be called from any thread.
  void resolve(nlohmann::json value) const;
  void reject(std::string text) const;

 private:
  void answer(CommandOutcome outcome) const;

  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace desktop
