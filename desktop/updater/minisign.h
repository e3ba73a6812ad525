#pragma once
// Verification of minisign signatures: prehashed ("ED", BLAKE2b-512 of the data) and legacy ("Ed",
// the data itself), both Ed25519. Key and signature arrive as the Base64 text of their files.
// Anything that does not decode exactly fails: there is no lenient path.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "desktop/result.h"

namespace desktop::updater {

using KeyId = std::array<std::uint8_t, 8>;
using Blake2b512 = std::array<std::uint8_t, 64>;

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

/// Decodes the Base64 text of a minisign public-key file.
Result<MinisignPublicKey> decode_public_key(std::string_view base64_file);
/// Decodes the Base64 text of a minisign signature file.
Result<MinisignSignature> decode_signature(std::string_view base64_file);

/// Checks the key id, the signature of the data and the global signature over the signature and
/// the trusted comment. `digest`, when given, is the data's BLAKE2b-512 digest computed already.
Status verify_signature(std::span<const std::uint8_t> data, const MinisignSignature& signature,
                        const MinisignPublicKey& key, const Blake2b512* digest = nullptr);

/// Decodes both texts and verifies; the one call the installer path uses.
Status verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                       std::string_view public_key_base64, const Blake2b512* digest = nullptr);

}  // namespace desktop::updater
