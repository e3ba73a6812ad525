#pragma once
// Signed-installer cases that must all fail verification: altered data, signatures and keys.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop::updater::testing {

struct SignedCase {
  std::string name;
  std::vector<std::uint8_t> data;
  std::string signature;   // Base64 of a signature file
  std::string public_key;  // Base64 of a public-key file
};

/// The trusted test installer with its prehashed signature and the trusted key.
SignedCase genuine_case();
/// The same installer signed in the legacy format.
SignedCase genuine_legacy_case();
/// Every tampering the verifier must refuse.
std::vector<SignedCase> tampered_cases();

}  // namespace desktop::updater::testing
