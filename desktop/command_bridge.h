#pragma once
// The page's way into the shell: every call passes the access decision, then goes to the
// application's command handler or to a plugin, or is rejected with a text.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "access_control.h"
#include "command_call.h"
#include "page_origin.h"
#include "shown_page.h"

namespace desktop {

// Who is calling: the labels of the page's window and web view, the page's origin, and the page
// itself, whose calls are dropped wherever they are once it has gone.
struct CallSource {
  std::string window;
  std::string webview;
  PageOrigin origin;
  PageRef page{};
};

struct BridgeRoute {
  enum class Kind { kCommandHandler, kPlugin, kRejected };
  Kind kind = Kind::kRejected;
  std::string plugin;     // kPlugin: the plugin's name
  std::string command;    // kPlugin: the plugin's command
  std::string rejection;  // kRejected: the text the page's call fails with
};

// The text a call is rejected with when `name` is no command.
std::string command_not_found(std::string_view name);

// The access decision on one call, in the bridge's order.
BridgeRoute route_page_call(const CommandAuthority& authority, std::string_view name, const CallSource& source);

// The text the bridge script receives for an answer: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}; object members in ascending key order.
std::string page_reply_json(const CommandOutcome& outcome);

class CommandBridge {
 public:
  CommandBridge(const CommandAuthority& authority, CommandHandler handler, ShellHandle& app);

  // Carries out one call; its reply is answered now or later, from any thread. `args` stays the
  // caller's, so that a large value is freed where the caller chooses.
  void handle(const CallSource& source, std::string name, const nlohmann::json& args, CommandReply reply) const;

 private:
  const CommandAuthority& authority_;
  CommandHandler handler_;
  ShellHandle& app_;
};

}  // namespace desktop
