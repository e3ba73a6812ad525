#include "shell_config.h"

#include <gtest/gtest.h>

#include "config/build_settings.h"
#include "default_window_icon.h"

namespace config {
namespace {

TEST(AppConfig, OneCentredMainWindowWithItsSizesAndTitle) {
  auto app = build_app_config();
  EXPECT_EQ(app.product_name, "澄枢协同经营版");
  EXPECT_EQ(app.version, "0.2.15");
  EXPECT_EQ(app.identifier, "cn.halvenmoor.tavrine.vra");
  ASSERT_EQ(app.windows.size(), 1u);
  const auto& main = app.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "澄枢 · 协同经营版");
  EXPECT_EQ(main.width, 1360);
  EXPECT_EQ(main.height, 860);
  EXPECT_EQ(main.min_width, 1024);
  EXPECT_EQ(main.min_height, 680);
  EXPECT_TRUE(main.center);
}

TEST(AppConfig, UpdaterSettingsHoldExactlyTheEndpointAndTheKey) {
  auto plugins = build_app_config().plugins;
  ASSERT_EQ(plugins.size(), 1u);
  const auto& updater = plugins.at("updater");
  EXPECT_EQ(updater.dump(), nlohmann::json({{"endpoints", {kUpdaterEndpoint}}, {"pubkey", kUpdaterPublicKey}}).dump());
  EXPECT_TRUE(std::string(kUpdaterEndpoint).starts_with("https://"));
  EXPECT_TRUE(std::string(kUpdaterEndpoint).ends_with("/vra-desktop/latest.json"));
  EXPECT_EQ(std::string(kUpdaterPublicKey).size(), 152u);
}

TEST(PackageDetails, NameVersionAndPackage) {
  auto package = build_package_details();
  EXPECT_EQ(package.name, "澄枢协同经营版");
  EXPECT_EQ(package.version, (desktop::updater::SemVer{.major = 0, .minor = 2, .patch = 15, .pre = {}, .build = {}}));
  EXPECT_TRUE(package.authors.empty());
  EXPECT_TRUE(package.description.starts_with("澄枢·协同经营版 — "));
  EXPECT_EQ(package.package_name, "tavrine-vra-desktop");
}

TEST(DefaultWindowIcon, TheEmbeddedIconDecodesAndABrokenOneLeavesNoIcon) {
  auto icon = load_default_window_icon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 32);  // the system's large-icon size
  EXPECT_EQ(icon->rgba.size(), 32u * 32u * 4u);
  const std::uint8_t broken[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load_default_window_icon(broken));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "failed to load the default window icon from the application icon resource: "),
            std::string::npos);
}

}  // namespace
}  // namespace config
