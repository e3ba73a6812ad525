#include "desktop/updater/minisign.h"

#include <gtest/gtest.h>

#include "desktop/updater/testing/tampering.h"

namespace desktop::updater {
namespace {

using testing::SignedCase;

TEST(Minisign, AcceptsGenuinePrehashedAndLegacySignatures) {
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
  EXPECT_NE(verified.error().find("not with the trusted key"), std::string::npos) << verified.error();
}

}  // namespace
}  // namespace desktop::updater
