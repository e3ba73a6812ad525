/*
 * Routes each page call and carries it out. route_page_call looks up the grants and lets the app's
 * own commands from its own origin through while app commands are unchecked. It rejects calls
 * without grants and splits plugin names at the bar. handle then gives a CommandCall to the
 * command handler or the named plugin and rejects what neither takes. page_reply_json makes the
 * answer text for the bridge script.
 */
#include "command_bridge.h"

#include "plugin.h"

namespace desktop {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

}  // namespace

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

BridgeRoute route_page_call(const CommandAuthority& authority, std::string_view name, const CallSource& source) {
  auto grants = authority.resolve_command_access(name, source.window, source.webview, source.origin);
  const bool plugin_command = name.starts_with(kPluginPrefix);
  // Own-origin app commands skip the grants only while the authority does not check app commands;
  // plugin commands go through the grant check in every case.
  if (!plugin_command && source.origin.own && !authority.app_commands_checked()) {
    return {.kind = BridgeRoute::Kind::kCommandHandler, .plugin = {}, .command = {}, .rejection = {}};
  }
  if (!grants) {
    return {.kind = BridgeRoute::Kind::kRejected,
            .plugin = {},
            .command = {},
            .rejection = "Command " + std::string(name) + " not allowed by ACL"};
  }
  if (!plugin_command) return {.kind = BridgeRoute::Kind::kCommandHandler, .plugin = {}, .command = {}, .rejection = {}};
  // "plugin:event|listen" gives plugin "event" and command "listen"; a plugin name without a bar
  // is not found, but only after its grants have passed.
  auto rest = name.substr(kPluginPrefix.size());
  auto bar = rest.find('|');
  if (bar == std::string_view::npos) {
    return {.kind = BridgeRoute::Kind::kRejected, .plugin = {}, .command = {}, .rejection = command_not_found(name)};
  }
  return {.kind = BridgeRoute::Kind::kPlugin,
          .plugin = std::string(rest.substr(0, bar)),
          .command = std::string(rest.substr(bar + 1)),
          .rejection = {}};
}

std::string page_reply_json(const CommandOutcome& outcome) {
  const auto reply = outcome.resolved ? nlohmann::json{{"ok", true}, {"value", outcome.value}}
                                      : nlohmann::json{{"ok", false}, {"error", outcome.error}};
  // Compact and not ASCII-escaped; invalid UTF-8 is replaced rather than thrown on, and object
  // keys come out sorted because nlohmann::json keeps them in a std::map.
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CommandBridge::CommandBridge(const CommandAuthority& authority, CommandHandler handler, ShellHandle& app)
    : authority_(authority), handler_(std::move(handler)), app_(app) {}

void CommandBridge::handle(const CallSource& source, std::string name, const nlohmann::json& args,
                           CommandReply reply) const {
  auto route = route_page_call(authority_, name, source);
  if (route.kind == BridgeRoute::Kind::kRejected) {
    reply.reject(route.rejection);
    return;
  }
  // Static, so the reference in CommandCall stays valid for a call whose page sent null for its
  // arguments.
  static const nlohmann::json kNoArguments = nlohmann::json::object();
  CommandCall call{name, args.is_null() ? kNoArguments : args, reply, app_, source.page};
  bool handled = false;
  if (route.kind == BridgeRoute::Kind::kCommandHandler) {
    // An empty handler counts as not handling the call.
    handled = handler_ && handler_(call);
  } else if (auto* plugin = app_.plugin(route.plugin)) {
    handled = plugin->handle_command(route.command, call);
  }
  if (!handled) reply.reject(command_not_found(name));
}

}  // namespace desktop
