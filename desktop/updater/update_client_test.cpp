#include "desktop/updater/update_client.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/tampering.h"
#include "desktop/updater/testing/temp_dir.h"
#include "desktop/updater/testing/test_https_server.h"

namespace desktop::updater {
namespace {

using nlohmann::ordered_json;
using testing::TempDir;
using testing::TestHttpsServer;
using testing::TestResponse;

const std::string kManifestPath = "/vra-desktop/latest.json";

// What the launch hooks saw.
struct LaunchLog {
  std::vector<PreparedInstaller> started;
  std::vector<std::vector<std::uint8_t>> contents;
  int exits = 0;
  std::optional<std::string> refuse;  // fail the start with this text
};

UpdaterConfig config_for(std::vector<std::string> endpoints, const TempDir& temp, LaunchLog& log) {
  UpdaterConfig config;
  config.endpoints = std::move(endpoints);
  config.pubkey = testing::base64_of_file("minisign/trusted.pub");
  config.current_version = "0.2.15";
  config.extra_ca_file = testing::test_ca_file();
  config.temp_root = temp.path();
  config.launch.start = [&log](const PreparedInstaller& installer) -> Status {
    log.started.push_back(installer);
    std::ifstream in(installer.file, std::ios::binary);
    log.contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (log.refuse) return Error{*log.refuse};
    return success();
  };
  config.launch.after_start = [&log] { ++log.exits; };
  return config;
}

std::string manifest(const std::string& version, const std::string& key = "windows-x86_64",
                     const std::string& url = "https://127.0.0.1:1/setup.exe") {
  ordered_json m{{"version", version}, {"notes", "fixes"}, {"pub_date", "2026-12-01T08:00:00Z"}};
  m["platforms"][key] = {{"url", url}, {"signature", "c2ln"}};
  return m.dump();
}

class UpdateClientTest : public ::testing::Test {
 protected:
  TestHttpsServer server;
  TempDir temp;
  LaunchLog log;

  Result<std::optional<PendingUpdate>> check(std::vector<std::string> endpoints = {}) {
    if (endpoints.empty()) endpoints = {server.url(kManifestPath)};
    auto client = get_updater(config_for(std::move(endpoints), temp, log));
    if (!client) return Error{client.error()};
    return client.value().check_release();
  }
  void serve_manifest(const std::string& body, const std::string& path = kManifestPath) {
    server.route(path, TestResponse{.headers = {{"Content-Type", "application/json"}}, .body = body});
  }
};

TEST_F(UpdateClientTest, GetUpdaterNeedsHttpsEndpoints) {
  auto none = get_updater(config_for({}, temp, log));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "Updater does not have any endpoints set.");
  auto plain = get_updater(config_for({"http://ann:s3cr3t@127.0.0.1/vra-desktop/latest.json"}, temp, log));
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error(), "The updater endpoint must use HTTPS: http://ann@127.0.0.1/vra-desktop/latest.json");
}

TEST_F(UpdateClientTest, FindsANewerReleaseAndSendsTheManifestHeaders) {
  serve_manifest(manifest("v0.2.16"));
  auto found = check();
  ASSERT_TRUE(found) << found.error();
  ASSERT_TRUE(found.value());
  const PendingUpdate& update = *found.value();
  EXPECT_EQ(update.version, "0.2.16");
  EXPECT_EQ(update.current_version, "0.2.15");
  EXPECT_EQ(update.notes, "fixes");
  EXPECT_TRUE(update.pub_date);
  EXPECT_EQ(update.download_url, "https://127.0.0.1:1/setup.exe");
  EXPECT_EQ(update.signature, "c2ln");
  EXPECT_EQ(update.target, "windows");
  EXPECT_EQ(update.raw_json.dump(), manifest("v0.2.16"));

  auto request = server.requests().at(0);
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("User-Agent"), updater_user_agent());
}

TEST_F(UpdateClientTest, OffersOnlyAStrictlyGreaterVersion) {
  struct Row {
    const char* version;
    bool update;
  };
  for (auto [version, update] : std::initializer_list<Row>{{"0.2.16", true},
                                                         {"v0.2.15", false},
                                                         {"0.2.14", false},
                                                         {"0.2.16-beta.1", true},
                                                         {"0.2.15-beta.1", false},
                                                         {"0.2.15+build.7", true},
                                                         {"1.0.0", true}}) {
    serve_manifest(manifest(version));
    auto found = check();
    ASSERT_TRUE(found) << version << ": " << found.error();
    EXPECT_EQ(found.value().has_value(), update) << version;
  }
}

TEST_F(UpdateClientTest, PrefersTheNsisEntryAndToleratesMissingNotes) {
  ordered_json m{{"version", "0.2.16"}};
  m["platforms"]["windows-x86_64"] = {{"url", "https://h/plain.exe"}, {"signature", "A"}};
  m["platforms"]["windows-x86_64-nsis"] = {{"url", "https://h/nsis.exe"}, {"signature", "B"}};
  serve_manifest(m.dump());
  auto found = check();
  ASSERT_TRUE(found && found.value());
  EXPECT_EQ(found.value()->download_url, "https://h/nsis.exe");
  EXPECT_FALSE(found.value()->notes);

  serve_manifest(manifest("0.2.16", "darwin-aarch64"));
  auto missing = check();
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("windows-x86_64-nsis"), std::string::npos);
}

TEST_F(UpdateClientTest, EndpointLoopOutcomes) {
  const std::string refused = "https://127.0.0.1:1/vra-desktop/latest.json";  // nothing listens there
  server.route("/no-content", TestResponse{.status = 204, .reason = "No Content"});
  server.route("/error", TestResponse{.status = 500, .reason = "Internal Server Error", .body = "{}"});
  server.route("/html", TestResponse{.body = "<html>maintenance</html>"});
  serve_manifest(R"({"version":"0.2"})", "/undecodable");
  serve_manifest(manifest("0.2.16"), "/good");

  struct Row {
    const char* name;
    std::vector<std::string> endpoints;
    std::string outcome;  // "update", "none" or the start of the failure
  };
  for (const auto& [name, endpoints, outcome] : std::vector<Row>{
           {"204 ends at once", {server.url("/no-content"), server.url("/good")}, "none"},
           {"500 alone", {server.url("/error")}, "Could not fetch a valid release JSON from the remote"},
           {"500 then a manifest", {server.url("/error"), server.url("/good")}, "update"},
           {"not JSON ends at once", {server.url("/html"), server.url("/good")}, "[json.exception.parse_error"},
           {"undecodable is remembered", {server.url("/undecodable"), server.url("/error")},
            "the release manifest is invalid"},
           {"a later manifest forgets it", {server.url("/undecodable"), server.url("/good")}, "update"},
           {"connection failure is remembered", {refused, server.url("/error")}, "request to " + refused},
           {"then a manifest", {refused, server.url("/good")}, "update"},
       }) {
    auto found = check(endpoints);
    if (outcome == "update" || outcome == "none") {
      ASSERT_TRUE(found) << name << ": " << found.error();
      EXPECT_EQ(found.value().has_value(), outcome == "update") << name;
    } else {
      ASSERT_FALSE(found) << name;
      EXPECT_EQ(found.error().substr(0, outcome.size()), outcome) << name << ": " << found.error();
    }
  }
}

// --- install ---

class InstallTest : public UpdateClientTest {
 protected:
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> chunks;
  int finished = 0;

  PendingUpdate pending(const std::string& path, const std::string& signature) {
    PendingUpdate update;
    update.version = "0.2.16";
    update.current_version = "0.2.15";
    update.download_url = server.url(path);
    update.signature = signature;
    update.target = "windows";
    update.config = config_for({server.url(kManifestPath)}, temp, log);
    return update;
  }
  Status install(const PendingUpdate& update) {
    return install_release(
        update, [&](std::uint64_t length, std::optional<std::uint64_t> total) { chunks.emplace_back(length, total); },
        [&] { ++finished; });
  }
  void serve_installer(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    server.route(path, TestResponse{.body = std::string(bytes.begin(), bytes.end())});
  }
};

TEST_F(InstallTest, StartsAVerifiedInstallerThenExits) {
  struct Case {
    const char* installer;
    const char* signature;
    InstallerKind kind;
  };
  for (auto [installer, signature, kind] : {Case{"setup.exe", "setup.exe.minisig", InstallerKind::Nsis},
                                            Case{"setup.exe", "setup.exe.legacy.minisig", InstallerKind::Nsis},
                                            Case{"package.msi", "package.msi.minisig", InstallerKind::Msi},
                                            Case{"update.zip", "update.zip.minisig", InstallerKind::Nsis}}) {
    log = {};
    serve_installer("/dl", testing::read_bytes(std::string("installers/") + installer));
    Status installed = install(pending("/dl", testing::base64_of_file(std::string("minisign/") + signature)));
    ASSERT_TRUE(installed) << installer << ": " << installed.error();
    ASSERT_EQ(log.started.size(), 1u);
    EXPECT_EQ(log.started[0].kind, kind);
    // The archive holds the same test installer.
    EXPECT_EQ(log.contents[0], testing::read_bytes(kind == InstallerKind::Msi ? "installers/package.msi"
                                                                              : "installers/setup.exe"));
    EXPECT_EQ(log.exits, 1);
  }
  auto request = server.requests().back();
  EXPECT_EQ(request.header("Accept"), "application/octet-stream");
  EXPECT_EQ(request.header("User-Agent"), updater_user_agent());
}

TEST_F(InstallTest, ReportsEachReceivedPartWithTheContentLength) {
  std::string body(1000, 'x');
  server.route("/parts", TestResponse{.body = body, .part_size = 100});
  server.route("/unannounced", TestResponse{.body = body, .part_size = 100, .send_content_length = false});

  EXPECT_FALSE(install(pending("/parts", testing::genuine_case().signature)));  // not the signed file
  EXPECT_EQ(chunks, (decltype(chunks)(10, {100, 1000})));
  EXPECT_EQ(finished, 1);

  chunks.clear();
  EXPECT_FALSE(install(pending("/unannounced", testing::genuine_case().signature)));
  EXPECT_EQ(chunks, (decltype(chunks)(10, {100, std::nullopt})));
  EXPECT_TRUE(log.started.empty());
  EXPECT_TRUE(temp.empty());
}

TEST_F(InstallTest, ADownloadThatIsNotSuccessfulFailsWithItsStatus) {
  server.route("/missing", TestResponse{.status = 404, .reason = "Not Found", .body = "no such release"});
  Status installed = install(pending("/missing", testing::genuine_case().signature));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "Download request failed with status: 404 Not Found");
  EXPECT_TRUE(chunks.empty());
  EXPECT_EQ(finished, 0);
}

TEST_F(InstallTest, NothingIsWrittenOrStartedUnlessTheSignatureHolds) {
  for (const auto& c : testing::tampered_cases()) {
    serve_installer("/dl", c.data);
    auto update = pending("/dl", c.signature);
    update.config.pubkey = c.public_key;
    EXPECT_FALSE(install(update)) << c.name;
    EXPECT_TRUE(log.started.empty()) << c.name;
    EXPECT_TRUE(temp.empty()) << c.name;
  }
}

TEST_F(InstallTest, AnOversizedDownloadFailsBeforeAnythingIsKept) {
  serve_installer("/dl", testing::read_bytes("installers/setup.exe"));
  auto update = pending("/dl", testing::genuine_case().signature);
  update.config.max_download_bytes = 10;
  Status installed = install(update);
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("limit of 10 bytes"), std::string::npos) << installed.error();
  EXPECT_TRUE(temp.empty());
}

TEST_F(InstallTest, AFailedStartRemovesTheInstallerAndDoesNotExit) {
  serve_installer("/dl", testing::read_bytes("installers/setup.exe"));
  log.refuse = "the installer could not be started: Exec format error";
  Status installed = install(pending("/dl", testing::genuine_case().signature));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the installer could not be started: Exec format error");
  EXPECT_EQ(log.started.size(), 1u);
  EXPECT_EQ(log.exits, 0);
  EXPECT_TRUE(temp.empty());
}

// An install cut off by the end of its process (here a child process that prepares its installer
// and ends without cleaning up) leaves its directory behind; the next start removes it, and neither
// the directory of an install still running nor anything else in the temporary directory.
TEST(AbandonedInstallers, TheDirectoryOfAnInstallCutOffByTheEndOfItsProcessGoesAtTheNextStart) {
  TempDir temp;
  const auto download = testing::read_bytes("installers/setup.exe");
  const pid_t cut_off = ::fork();
  if (cut_off == 0) std::_Exit(prepare_installer(download, temp.path(), 1 << 20) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(cut_off, &status, 0), cut_off);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto running = prepare_installer(download, temp.path(), 1 << 20);
  ASSERT_TRUE(running) << running.error();
  std::filesystem::create_directory(temp.path() / "vra-update-made-by-hand");
  std::ofstream(temp.path() / "unrelated.txt") << "kept";
  auto left = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) names.insert(entry.path().filename());
    return names;
  };
  ASSERT_EQ(left().size(), 4u);

  UpdaterConfig config;
  config.temp_root = temp.path();
  remove_abandoned_installers(config);
  const std::string in_use = running.value().directory.filename();
  EXPECT_EQ(left(), (std::set<std::string>{in_use, "vra-update-made-by-hand", "unrelated.txt"}));

  running.value().hold.reset();  // the install has ended
  remove_abandoned_installers(config);
  EXPECT_EQ(left(), (std::set<std::string>{"vra-update-made-by-hand", "unrelated.txt"}));
}

}  // namespace
}  // namespace desktop::updater
