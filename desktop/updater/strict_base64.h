#pragma once
// Base64 in its one canonical form: the standard alphabet, padded with "=" to a multiple of four
// characters. libsodium's decoder alone is not enough: some builds read every byte from 0x80 to
// 0xFF as "/", so an altered text would still decode to the original bytes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop::updater {

/// True when `text` uses only the standard alphabet and ends in correct padding.
bool is_padded_base64(std::string_view text);

/// The bytes `text` encodes, or nothing when it is not canonical padded Base64.
std::optional<std::vector<std::uint8_t>> decode_strict_base64(std::string_view text);

}  // namespace desktop::updater
