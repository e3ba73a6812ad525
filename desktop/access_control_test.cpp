/*
 * Tests the command authority on small tables: a denial for the caller's origin overrides a
 * matching grant, and the grants kept are those whose origin rule and window or web view globs
 * both match.
 */
#include "access_control.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

const PageOrigin kOwn{.own = true, .address = "app://localhost/index.html"};
const PageOrigin kRemote{.own = false, .address = "https://example.com/page"};

// Remote grants get a pattern that kRemote's address fits, so any other remote address falls
// outside it.
CommandGrant grant(bool own, std::vector<std::string> windows, std::vector<std::string> webviews = {}) {
  return {.own_origin = own,
          .remote_pattern = own ? "" : "https://example.com/*",
          .window_patterns = std::move(windows),
          .webview_patterns = std::move(webviews)};
}

TEST(CommandAuthority, ADenialForTheCallersOriginWinsOverAnyGrant) {
  AccessTable table;
  table.allowed_commands["plugin:x|y"] = {grant(true, {"*"})};
  // The denial is remote-only, so own-origin callers still get the allowed grant.
  table.denied_commands["plugin:x|y"] = {grant(false, {})};
  CommandAuthority authority(std::move(table));
  EXPECT_TRUE(authority.resolve_command_access("plugin:x|y", "main", "main", kOwn));
  EXPECT_FALSE(authority.resolve_command_access("plugin:x|y", "main", "main", kRemote));
}

TEST(CommandAuthority, KeepsTheGrantsWhoseOriginAndWindowOrWebViewMatch) {
  AccessTable table;
  table.allowed_commands["plugin:x|y"] = {grant(true, {"main"}), grant(true, {}, {"side-*"}), grant(false, {"*"})};
  CommandAuthority authority(std::move(table));
  struct Case {
    std::string window, webview;
    PageOrigin origin;
    std::size_t grants;
  };
  // The second case matches through the web view glob alone. The remote "main" case keeps only the
  // remote grant, since own grants never match remote pages. A remote address outside the pattern
  // keeps none.
  for (const auto& c : std::vector<Case>{{"main", "main", kOwn, 1},
                                         {"other", "side-panel", kOwn, 1},
                                         {"other", "other", kOwn, 0},
                                         {"main", "main", kRemote, 1},
                                         {"main", "main", {.own = false, .address = "https://evil.test/"}, 0}}) {
    auto grants = authority.resolve_command_access("plugin:x|y", c.window, c.webview, c.origin);
    EXPECT_EQ(grants ? grants->size() : 0u, c.grants) << c.window << " " << c.webview << " " << c.origin.address;
  }
  // A command with no table entry resolves to nothing.
  EXPECT_FALSE(authority.resolve_command_access("plugin:x|z", "main", "main", kOwn));
}

}  // namespace
}  // namespace desktop
