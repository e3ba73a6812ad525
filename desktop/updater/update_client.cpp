/*
 * Implements the updater. get_updater checks a configuration and turns it into an UpdateClient.
 * Its check_release asks each endpoint in turn for a release manifest and returns a PendingUpdate
 * when the version is newer. install_release then downloads that release's installer into memory,
 * verifies its minisign signature, writes it into a private directory and starts it through the
 * configured launch. Every request uses an HttpClient built from the configuration's limits and
 * extra certificate authority.
 */
#include "update_client.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "endpoint_url.h"
#include "hashing_buffer.h"
#include "installer_start.h"
#include "minisign.h"
#include "printed_address.h"
#include "private_files.h"
#include "release_manifest.h"

namespace desktop::updater {
namespace {

// The installer kind this client was packaged with and the platform it installs for.
constexpr const char* kTarget = "windows";
constexpr const char* kArch = "x86_64";
constexpr const char* kBundleType = "nsis";
constexpr const char* kUpdaterVersion = "1.0.0";

// An Accept header the caller already set, matched by same_header_name, is kept as it is;
// otherwise the given type is appended.
Headers with_accept(Headers headers, const char* accept) {
  for (const auto& [name, value] : headers) {
    if (same_header_name(name, "Accept")) return headers;
  }
  headers.emplace_back("Accept", accept);
  return headers;
}

// Where installers are written: each in a new private directory under it.
Result<std::filesystem::path> installers_root(const UpdaterConfig& config) {
  // A configured root wins; the error_code overload reports a missing temporary directory as an
  // Error instead of throwing.
  if (!config.temp_root.empty()) return config.temp_root;
  std::error_code no_temp;
  auto root = std::filesystem::temp_directory_path(no_temp);
  if (no_temp) return Error("no temporary directory: " + no_temp.message());
  return root;
}

HttpClient http_for(const UpdaterConfig& config) {
  return HttpClient(HttpSettings{
      .user_agent = updater_user_agent(), .limits = config.transfer_limits, .extra_ca_file = config.extra_ca_file});
}

}  // namespace

std::string updater_user_agent() { return std::string("vra-updater/") + kUpdaterVersion; }

InstallerLaunch system_installer_launch() {
  return {start_installer, [] {
            // _Exit skips the normal flushing of C streams, so every open stream is flushed first.
            std::fflush(nullptr);
            std::_Exit(0);
          }};
}

Result<UpdateClient> get_updater(UpdaterConfig config) {
  if (config.endpoints.empty()) return Error("Updater does not have any endpoints set.");
  for (const auto& endpoint : config.endpoints) {
    if (!endpoint.starts_with("https://")) {
      return Error("The updater endpoint must use HTTPS: " + printed_address(endpoint));
    }
  }
  auto current = SemVer::parse(config.current_version);
  if (!current) return Error("the running version \"" + config.current_version + "\" is not a semantic version");
  return UpdateClient(std::move(config), std::move(*current));
}

Result<std::optional<PendingUpdate>> UpdateClient::check_release() const {
  const Headers headers = with_accept({}, "application/json");
  const HttpClient http = http_for(config_);
  const EndpointValues values{config_.current_version, kTarget, kArch, kBundleType};

  // The last failure is kept while later endpoints are tried. A transport error or an undecodable
  // manifest moves on to the next endpoint. An answer whose status is not ok is skipped without
  // changing the remembered failure. Unparsable JSON ends the check at once.
  std::optional<Error> remembered;
  std::optional<std::pair<nlohmann::ordered_json, ReleaseManifest>> found;
  for (const auto& endpoint : config_.endpoints) {
    std::string body;
    auto answer = http.get(fill_endpoint(endpoint, values), headers,
                           [&](std::string_view part, const ResponseHead&) { body.append(part); },
                           config_.max_manifest_bytes);
    if (!answer) {
      remembered = Error{answer.error()};
      continue;
    }
    if (!answer.value().status.ok()) continue;
    // A 204 that passes ok() ends the check with no update, and later endpoints are not tried.
    if (answer.value().status.code == 204) return std::optional<PendingUpdate>{};
    auto json = parse_json(body);
    if (!json) return Error{json.error()};
    auto manifest = decode_manifest(json.value());
    if (!manifest) {
      remembered = Error{manifest.error()};
      continue;
    }
    // A valid manifest clears the failures of earlier endpoints, so the first good endpoint
    // decides the check.
    remembered.reset();
    found.emplace(std::move(json.value()), std::move(manifest.value()));
    break;
  }
  if (remembered) return *remembered;
  // Reached when every endpoint answered with a status that is not ok, so no failure was
  // remembered.
  if (!found) return Error("Could not fetch a valid release JSON from the remote");

  auto& [raw, manifest] = *found;
  // Only a strictly newer version counts: a manifest for 0.2.15, when 0.2.15 is running, is no
  // update.
  if (!(manifest.version > current_)) return std::optional<PendingUpdate>{};
  auto installer = choose_installer(manifest, {std::string(kTarget) + '-' + kArch + '-' + kBundleType,
                                               std::string(kTarget) + '-' + kArch});
  if (!installer) return Error{installer.error()};

  return std::optional<PendingUpdate>(PendingUpdate{
      .version = manifest.version.to_string(),
      .current_version = current_.to_string(),
      .notes = manifest.notes,
      .pub_date = manifest.pub_date,
      .download_url = installer.value().url,
      .signature = installer.value().signature,
      .target = kTarget,
      .raw_json = std::move(raw),
      .headers = {},
      .config = config_,
  });
}

Status install_release(const PendingUpdate& update, const ChunkCallback& on_download_chunk,
                       const std::function<void()>& on_download_finished) {
  const UpdaterConfig& config = update.config;
  auto buffer = std::make_unique<HashingBuffer>();
  auto answer = http_for(config).get(
      update.download_url, with_accept(update.headers, "application/octet-stream"),
      [&](std::string_view part, const ResponseHead& head) {
        // Reserves once, at the first part, and only when the head announces a length.
        if (buffer->data().empty() && head.content_length) buffer->reserve(*head.content_length);
        on_download_chunk(part.size(), head.content_length);
        buffer->append({reinterpret_cast<const std::uint8_t*>(part.data()), part.size()});
      },
      config.max_download_bytes);
  if (!answer) return Error{answer.error()};
  if (!answer.value().status.ok()) {
    return Error("Download request failed with status: " + answer.value().status.to_string());
  }
  // Called only after the whole body arrived with a status that is ok.
  on_download_finished();

  // Nothing reaches the disk before the signature holds.
  const Blake2b512 digest = buffer->digest();
  Status verified = verify_minisign(buffer->data(), update.signature, config.pubkey, &digest);
  if (!verified) return verified;
  auto temp_root = installers_root(config);
  if (!temp_root) return Error{temp_root.error()};
  // The installer is written only after verification, with the same byte limit as the download.
  auto installer = prepare_installer(buffer->data(), temp_root.value(), config.max_download_bytes);
  if (!installer) return Error{installer.error()};
  // The in-memory copy is freed before the start; the installer now lives on disk.
  buffer.reset();

  // A failed start removes the installer's directory, ignoring removal errors, and returns the
  // start's own error.
  if (Status started = config.launch.start(installer.value()); !started) {
    std::error_code ignored;
    std::filesystem::remove_all(installer.value().directory, ignored);
    return started;
  }
  config.launch.after_start();
  return success();
}

void remove_abandoned_installers(const UpdaterConfig& config) {
  // When no root is available, nothing is removed and nothing is reported.
  if (auto root = installers_root(config)) remove_abandoned_directories(root.value());
}

}  // namespace desktop::updater
