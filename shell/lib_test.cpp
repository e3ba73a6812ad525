#include "lib.h"

#include <gtest/gtest.h>

#include "desktop/testing/fake_shell_handle.h"
#include "embedded_web_files.h"
#include "update/update_commands.h"
#include "update/update_state.h"

namespace shell {
namespace {

TEST(ContextThreadMain, AssemblesTheWholeContextAroundTheEmbeddedFiles) {
  const desktop::EmbeddedAssets assets{ASSET_TABLE, ASSET_SCRIPT_HASHES};
  auto context = context_thread_main(assets);
  EXPECT_EQ(&context.assets.table, &ASSET_TABLE);  // handed over by reference, not copied
  EXPECT_EQ(&context.assets.script_hashes, &ASSET_SCRIPT_HASHES);
  EXPECT_EQ(context.config.windows.size(), 1u);
  EXPECT_EQ(context.package_details.version.to_string(), "0.2.15");
  EXPECT_TRUE(context.default_window_icon);
  ASSERT_TRUE(context.authority);
  const desktop::PageOrigin own{.own = true, .address = "app://localhost/index.html"};
  EXPECT_TRUE(context.authority->resolve_command_access("plugin:event|listen", "main", "main", own));
}

TEST(OnSetup, PlacesAnUpdateStateWithNothingPending) {
  desktop::testing::FakeShellHandle app;
  ASSERT_TRUE(on_setup(app).ok());
  auto state = app.get_state<update::UpdateState>();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->take());
  EXPECT_EQ(update::update_install(app).error(), "ARGS_INVALID: 没有待安装的更新（请先 update_check）");
}

}  // namespace
}  // namespace shell
