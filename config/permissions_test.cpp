#include "permissions.h"

#include <gtest/gtest.h>

#include "desktop/command_bridge.h"

namespace config {
namespace {

using desktop::BridgeRoute;
using desktop::CallSource;

TEST(PermissionCatalog, EveryCommandHasAnAllowAndADenyPermission) {
  auto catalog = build_permission_catalog();
  ASSERT_EQ(catalog.size(), 2u);
  EXPECT_EQ(catalog.at("core").default_set, std::vector<std::string>{"core:event:default"});
  const auto& event = catalog.at("core:event");
  EXPECT_EQ(event.default_set, (std::vector<std::string>{"allow-listen", "allow-unlisten"}));
  ASSERT_EQ(event.permissions.size(), 4u);
  EXPECT_EQ(event.permissions.at("allow-unlisten").allow, std::vector<std::string>{"unlisten"});
  EXPECT_TRUE(event.permissions.at("deny-listen").allow.empty());
  EXPECT_EQ(event.permissions.at("deny-listen").deny, std::vector<std::string>{"listen"});
}

// Every access decision of the bridge, on the application's own table.
TEST(AccessDecisions, Table) {
  const desktop::CommandAuthority authority(build_access_table(build_permission_catalog()));
  const CallSource main_page{.window = "main", .webview = "main", .origin = {.own = true, .address = "app://localhost/index.html"}};
  const CallSource other_window{.window = "settings", .webview = "settings", .origin = main_page.origin};
  const CallSource remote_page{.window = "main", .webview = "main", .origin = {.own = false, .address = "https://x.test/"}};
  constexpr auto kHandler = BridgeRoute::Kind::kCommandHandler;
  constexpr auto kPlugin = BridgeRoute::Kind::kPlugin;
  constexpr auto kRejected = BridgeRoute::Kind::kRejected;
  struct Case {
    const char* command;
    const CallSource& source;
    BridgeRoute::Kind kind;
  };
  const Case cases[] = {
      {"app_version", main_page, kHandler},
      {"update_check", main_page, kHandler},
      {"update_install", main_page, kHandler},
      {"no_such_command", main_page, kHandler},  // the handler answers "not found"
      {"plugin:event|listen", main_page, kPlugin},
      {"plugin:event|unlisten", main_page, kPlugin},
      {"plugin:event|emit", main_page, kRejected},
      {"plugin:event|emit_to", main_page, kRejected},
      {"plugin:updater|check", main_page, kRejected},
      {"plugin:updater|download_and_install", main_page, kRejected},
      {"plugin:window|set_title", main_page, kRejected},
      {"plugin:webview|print", main_page, kRejected},
      {"plugin:event|listen", other_window, kRejected},
      {"plugin:event|unlisten", other_window, kRejected},
      {"plugin:event|listen", remote_page, kRejected},
      {"app_version", remote_page, kRejected},
      {"update_install", remote_page, kRejected},
  };
  for (const auto& c : cases) {
    auto route = desktop::route_page_call(authority, c.command, c.source);
    EXPECT_EQ(route.kind, c.kind) << c.command << " from " << c.source.window << " " << c.source.origin.address;
    if (route.kind == kRejected) {
      EXPECT_EQ(route.rejection, std::string("Command ") + c.command + " not allowed by ACL");
    }
    if (route.kind == kPlugin) {
      EXPECT_EQ(route.plugin, "event");
      EXPECT_EQ("plugin:event|" + route.command, c.command);
    }
  }
}

}  // namespace
}  // namespace config
