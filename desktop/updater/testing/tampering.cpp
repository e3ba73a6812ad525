/*
 * Builds the genuine signed-installer cases and a list of altered ones from the committed minisign
 * fixtures. Each tampered case starts from the genuine installer, its signature file and the
 * trusted public key. It then changes the installer bytes, whole lines of the signature or key
 * file, or the decoded bytes inside one Base64 line. Signature and key fields hold Base64 of the
 * whole file, so every file edit splits it into lines, edits them and re-encodes the result.
 */
#include "tampering.h"

#include <sodium.h>

#include <functional>
#include <sstream>

#include "fixtures.h"

namespace desktop::updater::testing {
namespace {

std::string unbase64(const std::string& text) {
  // A buffer as long as the text is enough, since decoding gives at most three bytes per four
  // characters. It is then trimmed to the decoded length.
  std::string out(text.size(), '\0');
  size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                    &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(length);
  return out;
}

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  // getline drops each '\n' and join puts one back after every line, so a file ending in a newline
  // is rebuilt byte for byte.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// A copy of the signature file with its lines changed by `edit`.
std::string edit_lines(const std::string& file, const std::function<void(std::vector<std::string>&)>& edit) {
  auto lines = lines_of(file);
  edit(lines);
  // Returns Base64 of the edited file, the form SignedCase carries.
  return base64(join(lines));
}

// A copy with the raw bytes of one Base64 line changed by `edit`.
std::string edit_line_bytes(const std::string& file, std::size_t line,
                            const std::function<void(std::string&)>& edit) {
  return edit_lines(file, [&](std::vector<std::string>& lines) {
    // lines[line] must be a Base64 line of the file. Its decoded bytes are edited and then
    // re-encoded in place.
    std::string raw = unbase64(lines[line]);
    edit(raw);
    lines[line] = base64(raw);
  });
}

}  // namespace

SignedCase genuine_case() {
  return {"genuine", read_bytes("installers/setup.exe"), base64_of_file("minisign/setup.exe.minisig"),
          base64_of_file("minisign/trusted.pub")};
}

SignedCase genuine_legacy_case() {
  return {"genuine legacy", read_bytes("installers/setup.exe"), base64_of_file("minisign/setup.exe.legacy.minisig"),
          base64_of_file("minisign/trusted.pub")};
}

std::vector<SignedCase> tampered_cases() {
  const SignedCase good = genuine_case();
  const std::string sig = read_text("minisign/setup.exe.minisig");
  const std::string legacy = read_text("minisign/setup.exe.legacy.minisig");
  const std::string other_key_sig = read_text("minisign/setup.exe.other-key.minisig");
  const std::string trusted_key = read_text("minisign/trusted.pub");
  // The key id from the trusted key's second line: the eight decoded bytes after the two-byte
  // algorithm marker, as minisign lays out a public key.
  const std::string trusted_id = unbase64(lines_of(trusted_key)[1]).substr(2, 8);

  std::vector<SignedCase> cases;
  auto add = [&](std::string name, std::vector<std::uint8_t> data, std::string signature,
                 std::string key = "") {
    // An empty key means the trusted key; only cases about keys pass their own.
    cases.push_back({std::move(name), std::move(data), std::move(signature), key.empty() ? good.public_key : key});
  };

  auto flipped = good.data;
  // Flips the lowest bit of the middle byte, keeping the size and every other byte.
  flipped[flipped.size() / 2] ^= 0x01;
  add("flipped installer byte", flipped, good.signature);
  add("truncated installer", {good.data.begin(), good.data.end() - 1}, good.signature);
  auto extended = good.data;
  extended.push_back(0);
  add("extended installer", extended, good.signature);
  // Checks that the legacy format also covers the installer bytes, not only the prehashed one.
  add("legacy signature, flipped installer byte", flipped, base64(legacy));
  add("another file's signature", good.data, base64_of_file("minisign/package.msi.minisig"));
  add("signed by another key", good.data, base64(other_key_sig));
  add("another key claiming the trusted key's id", good.data,
      edit_line_bytes(other_key_sig, 1, [&](std::string& raw) { raw.replace(2, 8, trusted_id); }));
  add("verified against another key", good.data, good.signature, base64_of_file("minisign/other.pub"));
  add("altered trusted comment", good.data,
      edit_lines(sig, [](std::vector<std::string>& lines) { lines[2] += " (edited)"; }));
  add("flipped global signature", good.data,
      edit_line_bytes(sig, 3, [](std::string& raw) { raw[10] = static_cast<char>(raw[10] ^ 0x01); }));
  // The second decoded byte of the signature line is the algorithm marker's second letter. In
  // minisign 'd' marks the legacy form and 'D' the prehashed one, so this and the next case swap
  // them.
  add("prehashed marked legacy", good.data, edit_line_bytes(sig, 1, [](std::string& raw) { raw[1] = 'd'; }));
  add("legacy marked prehashed", good.data, edit_line_bytes(legacy, 1, [](std::string& raw) { raw[1] = 'D'; }));
  add("unknown algorithm", good.data, edit_line_bytes(sig, 1, [](std::string& raw) { raw[1] = 'X'; }));
  // Decoded signature line one byte shorter, then one byte longer below, to check exact length.
  add("signature line one byte short", good.data, edit_line_bytes(sig, 1, [](std::string& raw) { raw.pop_back(); }));
  add("signature line one byte long", good.data, edit_line_bytes(sig, 1, [](std::string& raw) { raw += 'x'; }));
  add("global signature one byte short", good.data,
      edit_line_bytes(sig, 3, [](std::string& raw) { raw.pop_back(); }));
  add("trusted comment line missing", good.data,
      edit_lines(sig, [](std::vector<std::string>& lines) { lines.erase(lines.begin() + 2); }));
  add("global signature missing", good.data,
      edit_lines(sig, [](std::vector<std::string>& lines) { lines.pop_back(); }));
  add("untrusted comment missing", good.data,
      edit_lines(sig, [](std::vector<std::string>& lines) { lines.erase(lines.begin()); }));
  add("extra line", good.data, edit_lines(sig, [](std::vector<std::string>& lines) { lines.push_back("x"); }));
  // Characters outside the alphabet, such as spaces and '!', must be refused.
  add("signature not Base64", good.data, "not a signature!");
  // Empty text counts as canonical Base64 of zero bytes for decode_strict_base64, so this case has
  // to be refused as a signature file with no lines.
  add("empty signature", good.data, "");
  // The raw signature file, where its Base64 is expected.
  add("signature file not Base64-encoded", good.data, sig);
  add("public key one byte short", good.data, good.signature,
      edit_line_bytes(trusted_key, 1, [](std::string& raw) { raw.pop_back(); }));
  add("public key of another algorithm", good.data, good.signature,
      edit_line_bytes(trusted_key, 1, [](std::string& raw) { raw[1] = 'D'; }));
  return cases;
}

}  // namespace desktop::updater::testing
