#pragma once
// Tests of the update commands: an application without a window whose updater plugin points at a
// local HTTPS server with the test authority, and whose installer starts are recorded.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/testing/fake_shell_handle.h"
#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/test_https_server.h"
#include "desktop/updater_plugin.h"
#include "update_state.h"

namespace update::testing {

namespace fixtures = desktop::updater::testing;
using fixtures::TestResponse;

inline const std::string kManifestPath = "/vra-desktop/latest.json";

struct UpdateTestApp {
  fixtures::TestHttpsServer server;
  desktop::testing::FakeShellHandle app;
  std::shared_ptr<UpdateState> state = std::make_shared<UpdateState>();
  std::shared_ptr<std::vector<std::string>> started = std::make_shared<std::vector<std::string>>();

  /// `system_launch`: start installers the way the shell does, instead of recording them.
  explicit UpdateTestApp(bool system_launch = false, std::vector<std::string> endpoints = {}) {
    if (endpoints.empty()) endpoints = {server.url(kManifestPath)};
    desktop::UpdaterOptions options{.extra_ca_file = fixtures::test_ca_file()};
    if (!system_launch) {
      options.launch = {[started = started](const desktop::updater::PreparedInstaller& installer) {
                          started->push_back(installer.file.filename().string());
                          return desktop::success();
                        },
                        [] {}};
    }
    auto plugin = std::make_unique<desktop::UpdaterPlugin>(std::move(options));
    (void)plugin->initialise(
        {{"endpoints", endpoints}, {"pubkey", fixtures::base64_of_file("minisign/trusted.pub")}});
    app.add_plugin(std::move(plugin));
    app.manage_state(state);
  }

  /// A manifest offering `version` for "windows-x86_64", its installer served at /dl/<installer>.
  void offer(const std::string& version, const std::string& installer = "setup.exe",
             const std::string& signature = "") {
    nlohmann::ordered_json manifest{{"version", version}};
    manifest["platforms"]["windows-x86_64"] = {
        {"url", server.url("/dl/" + installer)},
        {"signature", fixtures::base64_of_file("minisign/" + (signature.empty() ? installer + ".minisig" : signature))}};
    server.route(kManifestPath, TestResponse{.body = manifest.dump()});
    auto bytes = fixtures::read_text("installers/" + installer);
    server.route("/dl/" + installer, TestResponse{.body = bytes});
  }
};

/// A command's answer with the diagnostic lines it wrote to the standard error stream.
struct Answered {
  desktop::Result<nlohmann::json> answer;
  std::string diagnostics;
};

inline Answered run_command(desktop::Result<nlohmann::json> (*command)(desktop::ShellHandle&), UpdateTestApp& t) {
  ::testing::internal::CaptureStderr();
  auto answer = command(t.app);
  return {std::move(answer), ::testing::internal::GetCapturedStderr()};
}

}  // namespace update::testing
