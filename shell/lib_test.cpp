#include "lib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "desktop/testing/fake_shell_handle.h"
#include "desktop/updater/private_files.h"
#include "desktop/updater/testing/temp_dir.h"
#include "desktop/updater_plugin.h"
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

// The system's temporary directory is `path` (TMPDIR) while it lives.
class TemporaryDirectoryOverride {
 public:
  explicit TemporaryDirectoryOverride(const std::filesystem::path& path) {
    if (const char* value = std::getenv("TMPDIR")) before_ = value;
    ::setenv("TMPDIR", path.c_str(), 1);
  }
  ~TemporaryDirectoryOverride() {
    if (before_) {
      ::setenv("TMPDIR", before_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  TemporaryDirectoryOverride(const TemporaryDirectoryOverride&) = delete;
  TemporaryDirectoryOverride& operator=(const TemporaryDirectoryOverride&) = delete;

 private:
  std::optional<std::string> before_;
};

// Installer directories that earlier runs left behind are removed by a task of the runtime, never on
// the start path: neither initialising the updater nor on_setup touches them.
TEST(OnSetup, RemovesAbandonedInstallersOnTheRuntimeOffTheStartPath) {
  desktop::updater::testing::TempDir temp;
  const TemporaryDirectoryOverride tmpdir(temp.path());
  auto abandoned = desktop::updater::create_private_directory(temp.path());
  auto in_use = desktop::updater::create_private_directory(temp.path());
  ASSERT_TRUE(abandoned && in_use);
  abandoned.value().hold.reset();  // its run has ended

  desktop::testing::FakeShellHandle app(desktop::RuntimeLimits{.workers_per_queue = 1});
  std::promise<void> release;  // holds up the queue until the start path has run
  ASSERT_TRUE(
      app.runtime().spawn_task(kAbandonedInstallersQueue, [held = release.get_future().share()] { held.wait(); }));
  desktop::UpdaterPlugin updater;
  ASSERT_TRUE(updater.initialise(nullptr));
  ASSERT_TRUE(on_setup(app));
  EXPECT_TRUE(std::filesystem::exists(abandoned.value().path));

  release.set_value();
  app.runtime().shutdown();  // runs what is queued
  EXPECT_FALSE(std::filesystem::exists(abandoned.value().path));
  EXPECT_TRUE(std::filesystem::exists(in_use.value().path));
}

}  // namespace
}  // namespace shell
