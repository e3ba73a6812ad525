#pragma once
// One command call of the page as the command handler and the plugins receive it.
#include <string>

#include <nlohmann/json.hpp>

#include "command_reply.h"
#include "shell_handle.h"
#include "shown_page.h"

namespace desktop {

struct CommandCall {
  std::string name;            // the full command name the page sent
  const nlohmann::json& args;  // the argument object (an empty object when the page sent none); the
                               // caller's, valid while the handler runs: a later answer copies what it needs
  CommandReply reply;
  ShellHandle& app;            // the application the calling web view belongs to
  PageRef page{};              // the calling page: what the call registers for it lasts as long as it
};

// The application's handler of its own commands: answers false when it does not know the command,
// leaving the reply untouched.
using CommandHandler = std::function<bool(CommandCall&)>;

}  // namespace desktop
