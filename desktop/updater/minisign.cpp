/*
 * Parses minisign key and signature files that arrive as Base64 text, and checks their Ed25519
 * signatures with libsodium. Each decoder strips the outer Base64 and splits the result into
 * lines. It then demands an exact line count and prefixes and decodes each binary line to an exact
 * byte length. verify_signature checks, in order, the key id, the signature over the data or its
 * BLAKE2b-512 digest, and the global signature over signature and trusted comment; verify_minisign
 * chains the decoders and that check.
 */
#include "minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "crypto_init.h"
#include "strict_base64.h"

namespace desktop::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

// Strict Base64 to exactly `size` bytes.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text, std::size_t size) {
  auto bytes = decode_strict_base64(text);
  // A text that decodes but to another length, such as a 41-byte key line, is refused just like
  // bad Base64.
  if (!bytes || bytes->size() != size) return std::nullopt;
  return bytes;
}

// Strict Base64 of unknown length (the outer encoding of a whole file).
std::optional<std::string> file_from_base64(std::string_view text) {
  auto bytes = decode_strict_base64(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Splits a file into lines: "\n" or "\r\n" endings, the last line may lack its ending.
std::vector<std::string_view> lines_of(std::string_view file) {
  // Example: "a\r\nb\n" gives "a" and "b", since a final ending adds no empty line, while "a\n\nb"
  // keeps its empty middle line.
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    auto end = file.find('\n');
    auto line = file.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    file.remove_prefix(end + 1);
  }
  return lines;
}

// Prints the bytes last to first as upper-case hex: bytes 01 02 … 08 print as "0807060504030201".
std::string key_id_text(const KeyId& id) {
  std::string out;
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", *it);
    out += hex;
  }
  return out;
}

}  // namespace

Result<MinisignPublicKey> decode_public_key(std::string_view base64_file) {
  const Error bad = Error("the public key is not a valid minisign public key");
  auto file = file_from_base64(base64_file);
  if (!file) return bad;
  auto lines = lines_of(*file);
  // Exactly two lines, the untrusted comment and the key line; the comment's text is not used.
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) return bad;
  // Key line layout: 2 algorithm bytes ("Ed"), an 8-byte key id and a 32-byte Ed25519 key, 42
  // bytes in all.
  auto raw = from_base64(lines[1], 2 + 8 + 32);
  if (!raw || (*raw)[0] != 'E' || (*raw)[1] != 'd') return bad;
  MinisignPublicKey key;
  std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
  std::copy_n(raw->begin() + 10, 32, key.key.begin());
  return key;
}

Result<MinisignSignature> decode_signature(std::string_view base64_file) {
  const Error bad = Error("the signature is not a valid minisign signature");
  auto file = file_from_base64(base64_file);
  if (!file) return bad;
  auto lines = lines_of(*file);
  // Four lines: untrusted comment, signature line, trusted comment, global signature line.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return bad;
  }
  auto raw = from_base64(lines[1], 2 + 8 + 64);
  auto global = from_base64(lines[3], 64);
  // Both lengths are checked before the algorithm bytes, so a wrongly sized line reports an
  // invalid signature rather than an unsupported algorithm.
  if (!raw || !global) return bad;
  MinisignSignature sig;
  if ((*raw)[0] != 'E') return Error("unsupported signature algorithm");
  // 'D' marks a signature over the BLAKE2b-512 digest, 'd' one over the data itself.
  if ((*raw)[1] == 'D') {
    sig.prehashed = true;
  } else if ((*raw)[1] == 'd') {
    sig.prehashed = false;
  } else {
    return Error("unsupported signature algorithm");
  }
  std::copy_n(raw->begin() + 2, 8, sig.key_id.begin());
  std::copy_n(raw->begin() + 10, 64, sig.signature.begin());
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::copy_n(global->begin(), 64, sig.global_signature.begin());
  return sig;
}

Status verify_signature(std::span<const std::uint8_t> data, const MinisignSignature& sig,
                        const MinisignPublicKey& key, const Blake2b512* digest) {
  // libsodium must be initialised before any of the calls below.
  if (!crypto_ready()) return Error("the signature library could not be initialised");
  // A key id mismatch fails before any cryptography and names both ids.
  if (sig.key_id != key.key_id) {
    return Error("the signature was made with key " + key_id_text(sig.key_id) + ", not with the trusted key " +
                key_id_text(key.key_id));
  }
  int verified;
  if (sig.prehashed) {
    // computed lives only in this block, so digest may point at it only up to the verify call
    // below.
    Blake2b512 computed{};
    if (!digest) {
      // With no key and a 64-byte output this is the plain BLAKE2b-512 of the data.
      crypto_generichash(computed.data(), computed.size(), data.data(), data.size(), nullptr, 0);
      digest = &computed;
    }
    verified = crypto_sign_verify_detached(sig.signature.data(), digest->data(), digest->size(), key.key.data());
  } else {
    verified = crypto_sign_verify_detached(sig.signature.data(), data.data(), data.size(), key.key.data());
  }
  if (verified != 0) return Error("the signature does not match the downloaded installer");

  // The global message is the 64 signature bytes followed by the trusted comment text, so an
  // edited trusted comment fails here even after the data check passed.
  std::vector<std::uint8_t> global_message(sig.signature.begin(), sig.signature.end());
  global_message.insert(global_message.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global_message.data(), global_message.size(),
                                  key.key.data()) != 0) {
    return Error("the signature's trusted comment does not verify");
  }
  return success();
}

Status verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                       std::string_view public_key_base64, const Blake2b512* digest) {
  // The key is decoded first, so when both texts are bad the key's error is the one reported.
  auto key = decode_public_key(public_key_base64);
  if (!key) return Error{key.error()};
  auto sig = decode_signature(signature_base64);
  if (!sig) return Error{sig.error()};
  return verify_signature(data, sig.value(), key.value(), digest);
}

}  // namespace desktop::updater
