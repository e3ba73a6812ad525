/*
 * Reads the committed test files under UPDATER_TESTDATA_DIR as text or bytes, and encodes them as
 * standard padded Base64 with libsodium.
 */
#include "fixtures.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace desktop::updater::testing {

std::string testdata_path(const std::string& relative) { return std::string(UPDATER_TESTDATA_DIR) + "/" + relative; }

std::string read_text(const std::string& relative) {
  std::ifstream in(testdata_path(relative), std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + relative);
  // Reads the whole file in binary mode, so its bytes come back exactly as stored.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> read_bytes(const std::string& relative) {
  auto text = read_text(relative);
  return {text.begin(), text.end()};
}

std::string base64(const std::string& bytes) {
  // sodium_base64_encoded_len counts a terminating NUL: 3 bytes need 4 characters plus the NUL, so
  // 5. The resize below drops that NUL.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Whole file, so manifests and keys carry its exact bytes.
std::string base64_of_file(const std::string& relative) { return base64(read_text(relative)); }

std::string test_ca_file() { return testdata_path("tls/ca.pem"); }

}  // namespace desktop::updater::testing
