/*
 * Tests update_install against a local HTTPS server. Each test offers a release, runs update_check
 * to make it pending, then runs the command and checks its answer, its diagnostics on stderr, the
 * recorded installer starts and the progress events. Failure tests also check that the release is
 * consumed. Two tests start the installer the way the shell does instead of recording it.
 */
#include <gtest/gtest.h>

#include "update_commands.h"
#include "update_test_app.h"

namespace update {
namespace {

using testing::TestResponse;
using testing::UpdateTestApp;

// run_command captures stderr only around the command, so diagnostics holds just the lines this
// command wrote.
testing::Answered install(UpdateTestApp& t) { return testing::run_command(update_install, t); }

// update_check puts the found release into UpdateState, and install refuses without it. The stream
// shows the check's error or whole answer when it finds nothing.
void check_found(UpdateTestApp& t) {
  auto found = update_check(t.app);
  ASSERT_TRUE(found && found.value()["available"] == true) << (found ? found.value().dump() : found.error());
}

// Every emitted event must be a progress event carrying only "percent", so any other event fails
// the test.
std::vector<int> progress_of(UpdateTestApp& t) {
  std::vector<int> percents;
  for (const auto& [event, payload] : t.app.emitted()) {
    EXPECT_EQ(event, "update://progress");
    EXPECT_EQ(payload.size(), 1u);
    percents.push_back(payload.at("percent").get<int>());
  }
  return percents;
}

const std::string kNothingPending = "ARGS_INVALID: 没有待安装的更新（请先 update_check）";
// Diagnostic lines arrive with the "[vra-updater] " prefix and a newline. This is the line written
// once a release has been taken.
const std::string kTaken = "[vra-updater] update_install → 用户点击更新（下载+签名校验+安装）\n";

TEST(UpdateInstall, NothingPendingIsRefusedWithoutADiagnosticLine) {
  UpdateTestApp t;
  auto installed = install(t);
  ASSERT_FALSE(installed.answer);
  EXPECT_EQ(installed.answer.error(), kNothingPending);
  // The refusal comes before the first write_diagnostic, so stderr stays empty.
  EXPECT_EQ(installed.diagnostics, "");
}

TEST(UpdateInstall, StartsTheVerifiedInstallerAnswersAndLogs) {
  UpdateTestApp t;
  t.offer("0.2.16", "update.zip");
  check_found(t);
  auto installed = install(t);
  ASSERT_TRUE(installed.answer) << installed.answer.error();
  EXPECT_EQ(installed.answer.value().dump(), R"({"started":true,"version":"0.2.16"})");
  EXPECT_EQ(installed.diagnostics, kTaken + "[vra-updater] update_install 0.2.16 完成，安装器将自动重启\n");
  // The recording launch stores only the installer's file name, and the zip's installer is the one
  // started.
  EXPECT_EQ(*t.started, std::vector<std::string>{"installer.exe"});
  EXPECT_EQ(progress_of(t), std::vector<int>{100});
  EXPECT_EQ(install(t).answer.error(), kNothingPending);  // the release was consumed
}

TEST(UpdateInstall, SendsRisingWholePercentagesAndNoneWithoutALength) {
  UpdateTestApp t;
  t.offer("0.2.16");
  const std::string body(1000, 'x');
  // 1000 bytes sent in parts of 100 give ten chunks, and each adds 10%, so the percentages run 10,
  // 20, and so on up to 100.
  t.server.route("/dl/setup.exe", TestResponse{.body = body, .part_size = 100});
  check_found(t);
  auto installed = install(t);
  ASSERT_FALSE(installed.answer);  // these bytes are not the signed installer
  EXPECT_EQ(progress_of(t), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

  UpdateTestApp unannounced;
  unannounced.offer("0.2.16");
  // Without a Content-Length, on_chunk has no total to divide by, so no percentage is sent.
  unannounced.server.route("/dl/setup.exe", TestResponse{.body = body, .part_size = 100, .send_content_length = false});
  check_found(unannounced);
  ASSERT_FALSE(install(unannounced).answer);
  EXPECT_TRUE(progress_of(unannounced).empty());
}

TEST(UpdateInstall, FailuresAreLoggedAnsweredAndConsumeTheRelease) {
  struct Row {
    const char* name;
    std::function<void(UpdateTestApp&)> serve;
    std::string description;
  };
  // Each row changes how the release is served. Its description must appear after the same
  // prefixes in both the answer and the diagnostic line.
  for (const auto& [name, serve, description] : std::vector<Row>{
           {"download answered 404",
            [](UpdateTestApp& t) {
              t.server.route("/dl/setup.exe", TestResponse{.status = 404, .reason = "Not Found"});
            },
            "Download request failed with status: 404 Not Found"},
           {"another file's signature",
            [](UpdateTestApp& t) { t.offer("0.2.16", "setup.exe", "package.msi.minisig"); },
            "the signature does not match the downloaded installer"},
           {"not an installer",
            [](UpdateTestApp& t) { t.offer("0.2.16", "unknown.bin"); },
            "invalid updater binary format"},
           {"archive without an installer",
            [](UpdateTestApp& t) { t.offer("0.2.16", "notes-only.zip"); },
            "binary for the current target not found in the archive"},
       }) {
    UpdateTestApp t;
    t.offer("0.2.16");
    // serve runs after the default offer, so its routes and manifest replace the default ones.
    serve(t);
    check_found(t);
    auto installed = install(t);
    ASSERT_FALSE(installed.answer) << name;
    EXPECT_EQ(installed.answer.error(), "RUNTIME: 安装失败: " + description) << name;
    EXPECT_EQ(installed.diagnostics, kTaken + "[vra-updater] update_install 失败: " + description + "\n") << name;
    EXPECT_TRUE(t.started->empty()) << name;
    EXPECT_EQ(install(t).answer.error(), kNothingPending) << name;
  }
}

TEST(UpdateInstall, ADownloadCutShortFailsSayingSoAndNotAsASignatureThatDoesNotMatch) {
  UpdateTestApp t;
  t.offer("0.2.16");
  const std::string installer = desktop::updater::testing::read_text("installers/setup.exe");
  // Only 23 bytes are sent while the full length is announced. The error must name the URL and the
  // byte counts before any signature check runs.
  t.server.route("/dl/setup.exe", TestResponse{.body = installer.substr(0, 23), .announced_length = installer.size()});
  check_found(t);
  auto installed = install(t);
  ASSERT_FALSE(installed.answer);
  const std::string description = "request to " + t.server.url("/dl/setup.exe") +
                                   " failed: the connection closed after 23 of " + std::to_string(installer.size()) +
                                   " bytes";
  EXPECT_EQ(installed.answer.error(), "RUNTIME: 安装失败: " + description);
  EXPECT_EQ(installed.diagnostics, kTaken + "[vra-updater] update_install 失败: " + description + "\n");
  EXPECT_TRUE(t.started->empty());
}

TEST(UpdateInstall, AWindowsInstallerCannotStartOnThisSystem) {
  // With the real launch, the default setup.exe cannot run on this system and fails with Exec
  // format error.
  UpdateTestApp t(/*system_launch=*/true);
  t.offer("0.2.16");
  check_found(t);
  auto installed = install(t);
  ASSERT_FALSE(installed.answer);
  EXPECT_EQ(installed.answer.error(), "RUNTIME: 安装失败: the installer could not be started: Exec format error");
}

TEST(UpdateInstallDeathTest, AStartedInstallerEndsTheProcessWithCodeZeroBeforeAnyAnswer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // On success the process exits with code 0 inside update_install, so "answered" and exit(1) are
  // never reached. stderr must end with the taken line, which shows nothing was written after it.
  EXPECT_EXIT(
      {
        UpdateTestApp t(/*system_launch=*/true);
        t.offer("0.2.16", "runnable.zip");
        check_found(t);
        (void)update_install(t.app);
        std::fprintf(stderr, "answered\n");
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "update_install → 用户点击更新（下载\\+签名校验\\+安装）\n$");
}

}  // namespace
}  // namespace update
