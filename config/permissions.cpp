#include "permissions.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace config {
namespace {

std::string permission_suffix(std::string command) {
  std::replace(command.begin(), command.end(), '_', '-');
  return command;
}

desktop::PermissionManifest manifest_for(std::initializer_list<const char*> commands) {
  desktop::PermissionManifest manifest;
  for (const char* command : commands) {
    const auto suffix = permission_suffix(command);
    manifest.permissions["allow-" + suffix] = {.identifier = "allow-" + suffix, .allow = {command}, .deny = {}};
    manifest.permissions["deny-" + suffix] = {.identifier = "deny-" + suffix, .allow = {}, .deny = {command}};
    manifest.default_set.push_back("allow-" + suffix);
  }
  return manifest;
}

// The commands of the event plugin, in its namespace of the catalog.
constexpr const char* kEventNamespace = "core:event";
constexpr const char* kEventPlugin = "event";

}  // namespace

desktop::PermissionCatalog build_permission_catalog() {
  desktop::PermissionCatalog catalog;
  catalog[kEventNamespace] = manifest_for({"listen", "unlisten"});
  catalog["core"].default_set = {std::string(kEventNamespace) + ":default"};
  return catalog;
}

desktop::AccessTable build_access_table(const desktop::PermissionCatalog& catalog) {
  const desktop::CommandGrant main_window_of_own_origin{
      .own_origin = true, .remote_pattern = {}, .window_patterns = {"main"}, .webview_patterns = {}};
  desktop::AccessTable table;
  const auto& event_permissions = catalog.at(kEventNamespace).permissions;
  for (const char* granted : {"allow-listen", "allow-unlisten"}) {
    for (const auto& command : event_permissions.at(granted).allow) {
      table.allowed_commands[desktop::plugin_command_name(kEventPlugin, command)].push_back(main_window_of_own_origin);
    }
  }
  return table;
}

}  // namespace config
