/*
 * Decides whether a page may call a command. A denial whose origin rule matches the caller rejects
 * the call outright. Otherwise the command's allowed grants are kept when their origin rule
 * matches and either the window or the web view label fits one of their globs. Globs go through
 * fnmatch without flags, so '*' also spans '/'.
 */
#include "access_control.h"

#include <fnmatch.h>

#include <algorithm>

namespace desktop {
namespace {

bool glob_matches(const std::string& pattern, std::string_view text) {
  return fnmatch(pattern.c_str(), std::string(text).c_str(), 0) == 0;
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view text) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return glob_matches(p, text); });
}

bool context_matches(const CommandGrant& grant, const PageOrigin& origin) {
  // Own-origin grants cover only own pages; remote grants cover only remote pages whose address
  // fits the pattern.
  if (grant.own_origin) return origin.own;
  return !origin.own && glob_matches(grant.remote_pattern, origin.address);
}

}  // namespace

CommandAuthority::CommandAuthority(AccessTable table) : table_(std::move(table)) {}

std::optional<std::vector<CommandGrant>> CommandAuthority::resolve_command_access(std::string_view command,
                                                                                  std::string_view window,
                                                                                  std::string_view webview,
                                                                                  const PageOrigin& origin) const {
  std::lock_guard lock(mutex_);
  const std::string name(command);
  if (auto denied = table_.denied_commands.find(name); denied != table_.denied_commands.end()) {
    const auto& grants = denied->second;
    // Denials look only at the origin, never at window or web view labels.
    if (std::any_of(grants.begin(), grants.end(), [&](const auto& g) { return context_matches(g, origin); })) {
      return std::nullopt;
    }
  }
  auto allowed = table_.allowed_commands.find(name);
  if (allowed == table_.allowed_commands.end()) return std::nullopt;
  std::vector<CommandGrant> kept;
  for (const auto& grant : allowed->second) {
    if (context_matches(grant, origin) &&
        (any_matches(grant.webview_patterns, webview) || any_matches(grant.window_patterns, window))) {
      kept.push_back(grant);
    }
  }
  // An empty result becomes nullopt, the same answer as for an unlisted command.
  if (kept.empty()) return std::nullopt;
  return kept;
}

std::string plugin_command_name(std::string_view plugin, std::string_view command) {
  return "plugin:" + std::string(plugin) + "|" + std::string(command);
}

}  // namespace desktop
