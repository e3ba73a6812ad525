#pragma once
// Which page commands may run: the permission catalog of the layer's plugins, the access table the
// application grants from it, and the authority that answers the bridge's lookups from that table.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_origin.h"

namespace desktop {

struct Permission {
  std::string identifier;
  std::vector<std::string> allow;  // command names it allows
  std::vector<std::string> deny;   // command names it denies
};

struct PermissionManifest {
  std::vector<std::string> default_set;          // the set named "default"
  std::map<std::string, Permission> permissions;  // by identifier
};

// Every permission the layer's plugins define, by namespace ("core", "core:event", ...).
using PermissionCatalog = std::map<std::string, PermissionManifest>;

struct CommandGrant {
  // Where the calling page must come from: the own origin, or (when false) a remote address
  // matching `remote_pattern`, a glob.
  bool own_origin = true;
  std::string remote_pattern;
  std::vector<std::string> window_patterns;   // window labels, globs
  std::vector<std::string> webview_patterns;  // web view labels, globs
};

struct AccessTable {
  std::map<std::string, std::vector<CommandGrant>> allowed_commands;  // by full command name
  std::map<std::string, std::vector<CommandGrant>> denied_commands;
  bool app_commands_checked = false;  // whether the application's own commands need a grant
};

class CommandAuthority {
 public:
  explicit CommandAuthority(AccessTable table);

  // The grants that let the page call `command`, or nothing when it has none.
  std::optional<std::vector<CommandGrant>> resolve_command_access(std::string_view command, std::string_view window,
                                                                  std::string_view webview,
                                                                  const PageOrigin& origin) const;
  bool app_commands_checked() const { return table_.app_commands_checked; }

 private:
  AccessTable table_;
  mutable std::mutex mutex_;
};

// Full command names of a plugin command: "plugin:" + plugin + "|" + command.
std::string plugin_command_name(std::string_view plugin, std::string_view command);

}  // namespace desktop
