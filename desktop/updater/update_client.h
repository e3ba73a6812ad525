#pragma once
// The application updater: the release check against the configured endpoints, and the install of a
// found release (download, signature verification, installer preparation and start).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http_client.h"
#include "installer_file.h"
#include "desktop/result.h"
#include "rfc3339.h"
#include "semver.h"

namespace desktop::updater {

/// Starts an installer; then, once it runs, ends this process. Both are replaceable for tests.
struct InstallerLaunch {
  std::function<Status(const PreparedInstaller&)> start;
  std::function<void()> after_start;
};
/// The system's start and an immediate exit with code 0.
InstallerLaunch system_installer_launch();

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;           // Base64 text of a minisign public-key file
  std::string current_version;  // the running version
  std::optional<std::string> extra_ca_file;
  TransferLimits transfer_limits;
  std::uint64_t max_manifest_bytes = 1 << 20;
  std::uint64_t max_download_bytes = std::uint64_t{512} << 20;
  std::filesystem::path temp_root;  // empty: the system's temporary directory
  InstallerLaunch launch = system_installer_launch();
};

/// A release found by the check, with everything its install needs.
struct PendingUpdate {
  std::string version;          // offered version, text form
  std::string current_version;  // running version, text form
  std::optional<std::string> notes;
  std::optional<UtcTime> pub_date;
  std::string download_url;
  std::string signature;  // Base64 text of the installer's minisign signature file
  std::string target;
  nlohmann::ordered_json raw_json;
  Headers headers;
  UpdaterConfig config;
};

/// Told each received part's length and the announced content length, if any.
using ChunkCallback = std::function<void(std::uint64_t chunk_length, std::optional<std::uint64_t> content_length)>;

class UpdateClient {
 public:
  /// One check over the endpoint list: a newer release, nothing, or a failure.
  Result<std::optional<PendingUpdate>> check_release() const;

 private:
  friend Result<UpdateClient> get_updater(UpdaterConfig config);
  UpdateClient(UpdaterConfig config, SemVer current) : config_(std::move(config)), current_(std::move(current)) {}
  UpdaterConfig config_;
  SemVer current_;
};

Result<UpdateClient> get_updater(UpdaterConfig config);

/// Downloads, verifies, writes and starts the release's installer. With the system launch a
/// successful start does not come back: the process has ended.
Status install_release(const PendingUpdate& update, const ChunkCallback& on_download_chunk,
                       const std::function<void()>& on_download_finished);

/// Removes what installs cut off by the end of their process (a closed window, a crash) left in the
/// installers' temporary directory; the directories of installs still running stay.
void remove_abandoned_installers(const UpdaterConfig& config);

/// The User-Agent of the updater's requests: its product token and version.
std::string updater_user_agent();

}  // namespace desktop::updater
