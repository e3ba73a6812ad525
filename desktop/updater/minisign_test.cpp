/*
 * Tests verify_minisign with genuine prehashed and legacy fixtures, with a set of tampered cases,
 * and with systematic edits to each Base64 text of the genuine case. with_edited rebuilds a key or
 * signature text with a single change, either to its outer encoding or to one decoded line that is
 * then re-encoded. The two edit tests feed every such case to verify_minisign and expect refusal.
 */
#include "desktop/updater/minisign.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/tampering.h"

namespace desktop::updater {
namespace {

using testing::SignedCase;

TEST(Minisign, AcceptsGenuinePrehashedAndLegacySignatures) {
  // Both fixtures must verify; the legacy one must also decode with prehashed false.
  for (const SignedCase& c : {testing::genuine_case(), testing::genuine_legacy_case()}) {
    Status verified = verify_minisign(c.data, c.signature, c.public_key);
    EXPECT_TRUE(verified) << c.name << ": " << (verified ? "" : verified.error());
  }
  auto sig = decode_signature(testing::genuine_case().signature);
  ASSERT_TRUE(sig);
  EXPECT_TRUE(sig.value().prehashed);
  EXPECT_EQ(sig.value().trusted_comment, "updater test fixture setup.exe");
  EXPECT_FALSE(decode_signature(testing::genuine_legacy_case().signature).value().prehashed);
}

TEST(Minisign, RefusesEveryTampering) {
  for (const SignedCase& c : testing::tampered_cases()) {
    EXPECT_FALSE(verify_minisign(c.data, c.signature, c.public_key)) << c.name;
  }
}

TEST(Minisign, NamesTheKeyWhenAnotherKeySigned) {
  auto other = testing::tampered_cases();
  auto it = std::find_if(other.begin(), other.end(), [](auto& c) { return c.name == "signed by another key"; });
  Status verified = verify_minisign(it->data, it->signature, it->public_key);
  ASSERT_FALSE(verified);
  // Only the wording of the key-id branch is checked, not the hex ids it prints.
  EXPECT_NE(verified.error().find("not with the trusted key"), std::string::npos) << verified.error();
}

// The genuine case with one of its Base64 texts edited: the outer encoding of the signature or key
// file, or one line inside it (the key, signature and global signature lines).
struct Base64Text {
  const char* name;
  bool in_key;
  int line;  // -1: the outer encoding of the whole file
};

// For a line edit the key or signature fixture is read as text, one line is changed, and the lines
// are rejoined with "\n" endings and re-encoded into the case.
SignedCase with_edited(const Base64Text& text, const std::function<void(std::string&)>& edit) {
  SignedCase c = testing::genuine_case();
  std::string& outer = text.in_key ? c.public_key : c.signature;
  if (text.line < 0) {
    edit(outer);
    return c;
  }
  std::istringstream in(testing::read_text(text.in_key ? "minisign/trusted.pub" : "minisign/setup.exe.minisig"));
  std::string file;
  int index = 0;
  for (std::string line; std::getline(in, line); ++index) {
    if (index == text.line) edit(line);
    file += line + "\n";
  }
  outer = testing::base64(file);
  return c;
}

const Base64Text kBase64Texts[] = {
    {"signature file", false, -1}, {"signature line", false, 1}, {"global signature line", false, 3},
    {"key file", true, -1},        {"key line", true, 1},
};

TEST(Minisign, RefusesEveryByteOutsideTheAlphabetInEachBase64Text) {
  std::string outside;
  // 128 high bytes plus 13 ASCII characters outside the alphabet, NUL kept by the explicit length:
  // 141 edits for each of the five texts.
  for (int byte = 0x80; byte <= 0xFF; ++byte) outside += static_cast<char>(byte);
  outside += std::string_view("\0\t\r -_.,:!*\\=", 13);
  for (const Base64Text& text : kBase64Texts) {
    for (char byte : outside) {
      // A "/" where there is one: a decoder that reads high bytes as "/" would then accept.
      SignedCase c = with_edited(text, [byte](std::string& line) {
        auto at = line.find('/');
        // Without a '/' the middle character is replaced instead.
        line[at == std::string::npos ? line.size() / 2 : at] = byte;
      });
      EXPECT_FALSE(verify_minisign(c.data, c.signature, c.public_key))
          << text.name << " with byte 0x" << std::hex << (static_cast<unsigned>(byte) & 0xFF);
    }
  }
}

TEST(Minisign, RefusesBase64WithoutItsExactPadding) {
  const std::pair<const char*, std::function<void(std::string&)>> edits[] = {
      {"padding removed", [](std::string& t) { t.erase(t.find_last_not_of('=') + 1); }},
      {"one more pad", [](std::string& t) { t += '='; }},
      {"four more pads", [](std::string& t) { t += "===="; }},
      {"pad inside", [](std::string& t) { t.insert(t.size() / 2, "===="); }},
      {"last character dropped", [](std::string& t) { t.pop_back(); }},
      {"bits after the last byte set", [](std::string& t) {
         // With padding, the last data character is raised by one, which changes only bits past
         // the final byte; without padding, "A===" appends a group holding a single character.
         auto last = t.find_last_not_of('=');
         if (last + 1 < t.size()) t[last] = static_cast<char>(t[last] + 1);
         else t += "A===";
       }},
  };
  const SignedCase genuine = testing::genuine_case();
  for (const Base64Text& text : kBase64Texts) {
    for (const auto& [name, edit] : edits) {
      SignedCase c = with_edited(text, edit);
      // Skips edits that changed nothing, such as removing padding from a text that has none; such
      // a case would still verify.
      if (c.signature == genuine.signature && c.public_key == genuine.public_key) continue;  // nothing to remove
      EXPECT_FALSE(verify_minisign(c.data, c.signature, c.public_key)) << text.name << ", " << name;
    }
  }
}

}  // namespace
}  // namespace desktop::updater
