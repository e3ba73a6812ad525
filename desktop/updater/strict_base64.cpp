/*
 * Checks that text is canonical padded Base64 before decoding it with libsodium, so each byte
 * string is accepted in only one spelling. decode_strict_base64 runs is_padded_base64 first, then
 * the decoder, and keeps the bytes only if the decoder consumed the whole text.
 */
#include "strict_base64.h"

#include <sodium.h>

namespace desktop::updater {
namespace {

bool in_alphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

bool is_padded_base64(std::string_view text) {
  // Padded Base64 is always whole groups of four characters: "QUJD" passes, "QUJ" fails here.
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // At most two trailing '=' are stripped, so a third '=', or an '=' anywhere but the end, stays
  // and fails the alphabet check.
  text.remove_suffix(padding);
  for (char c : text) {
    if (!in_alphabet(c)) return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> decode_strict_base64(std::string_view text) {
  if (!is_padded_base64(text)) return std::nullopt;
  // Empty text passes the check above and stands for zero bytes.
  if (text.empty()) return std::vector<std::uint8_t>();
  // Four characters carry at most three bytes: 8 characters give a 6-byte buffer, trimmed to the
  // decoded length below.
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // The decoder still refuses non-zero bits after the last whole byte.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    // With no ignore set, any character the decoder stopped at also makes the text invalid.
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace desktop::updater
