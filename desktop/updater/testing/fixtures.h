#pragma once
// The committed test data: signed installers, minisign keys and the test certificate authority.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop::updater::testing {

std::string testdata_path(const std::string& relative);
std::string read_text(const std::string& relative);
std::vector<std::uint8_t> read_bytes(const std::string& relative);

/// Base64 of a whole file's bytes, as manifests and the updater settings carry keys and signatures.
std::string base64(const std::string& bytes);
std::string base64_of_file(const std::string& relative);

/// The test authority's certificate, to trust as the HTTP client's extra authority.
std::string test_ca_file();

}  // namespace desktop::updater::testing
