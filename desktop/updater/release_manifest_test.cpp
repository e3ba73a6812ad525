#include "desktop/updater/release_manifest.h"

#include <gtest/gtest.h>

namespace desktop::updater {
namespace {

using Json = nlohmann::ordered_json;

Result<ReleaseManifest> decode(const char* text) { return decode_manifest(Json::parse(text)); }

TEST(ReleaseManifest, DecodesPlatformsInTheirOrderAndIgnoresLeadingV) {
  auto manifest = decode(R"({"version":"vv0.2.16","notes":"fixes","pub_date":"2026-12-01T08:30:00+08:00",
    "platforms":{"linux-x86_64":{"url":"https://h/l","signature":"L"},
                 "windows-x86_64":{"url":"https://h/w","signature":"W"}}})");
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest.value().version.to_string(), "0.2.16");
  EXPECT_EQ(manifest.value().notes, "fixes");
  EXPECT_EQ(manifest.value().pub_date, parse_rfc3339("2026-12-01T00:30:00Z"));
  ASSERT_EQ(manifest.value().platforms.size(), 2u);
  EXPECT_EQ(manifest.value().platforms[0].first, "linux-x86_64");
  EXPECT_EQ(manifest.value().platforms[1].first, "windows-x86_64");
}

TEST(ReleaseManifest, ChoosesTheFirstPresentPlatformKeyElseTheTopLevelInstaller) {
  const std::vector<std::string> keys{"windows-x86_64-nsis", "windows-x86_64"};
  auto both = decode(R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://h/plain","signature":"A"},
    "windows-x86_64-nsis":{"url":"https://h/nsis","signature":"B"}}})");
  EXPECT_EQ(choose_installer(both.value(), keys).value().url, "https://h/nsis");

  auto plain = decode(R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://h/plain","signature":"A"}}})");
  EXPECT_EQ(choose_installer(plain.value(), keys).value().signature, "A");

  auto top = decode(R"({"version":"1.0.0","url":"https://h/top","signature":"T"})");
  EXPECT_EQ(choose_installer(top.value(), keys).value().url, "https://h/top");

  auto other = decode(R"({"version":"1.0.0","platforms":{"darwin-aarch64":{"url":"https://h/m","signature":"M"}}})");
  auto none = choose_installer(other.value(), keys);
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("\"windows-x86_64-nsis\" or \"windows-x86_64\""), std::string::npos) << none.error();
}

TEST(ReleaseManifest, RefusesManifestsThatDoNotDecode) {
  for (const char* text : {
           R"([1,2])",
           R"({"url":"https://h/x","signature":"S"})",                                   // no version
           R"({"version":"0.2","url":"https://h/x","signature":"S"})",                   // not semantic
           R"({"version":16,"url":"https://h/x","signature":"S"})",                      // not a text
           R"({"version":"1.0.0","pub_date":"yesterday","url":"https://h/x","signature":"S"})",
           R"({"version":"1.0.0","pub_date":"2026-02-30T00:00:00Z","url":"https://h/x","signature":"S"})",
           R"({"version":"1.0.0","notes":3,"url":"https://h/x","signature":"S"})",
           R"({"version":"1.0.0","signature":"S"})",                                     // url without platforms
           R"({"version":"1.0.0","url":"https://h/x"})",
           R"({"version":"1.0.0","platforms":[]})",
           R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://h/x"}}})",
       }) {
    EXPECT_FALSE(decode(text)) << text;
  }
}

TEST(ReleaseManifest, NotJsonCarriesTheReadersDescription) {
  auto parsed = parse_json("<html>maintenance</html>");
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().find("parse error"), std::string::npos) << parsed.error();
}

TEST(Rfc3339, AcceptsTheStandardFormsOnly) {
  using namespace std::chrono;
  EXPECT_EQ(parse_rfc3339("1970-01-01T00:00:00Z"), (UtcTime{sys_seconds{}, nanoseconds{0}}));
  EXPECT_EQ(parse_rfc3339("1970-01-01t01:00:00.5+01:00"), (UtcTime{sys_seconds{}, milliseconds{500}}));
  EXPECT_EQ(parse_rfc3339("2024-02-29 12:00:00-00:30"), parse_rfc3339("2024-02-29T12:30:00Z"));
  for (const char* text : {"2026-12-01", "2026-12-01T08:30:00", "2025-02-29T00:00:00Z", "2026-13-01T00:00:00Z",
                           "2026-12-01T24:00:00Z", "2026-12-01T08:30:00.Z", "2026-12-01T08:30:00+0800",
                           "2026-12-01T08:30:00Z trailing"}) {
    EXPECT_FALSE(parse_rfc3339(text)) << text;
  }
}

TEST(Rfc3339, ReadsTheFarthestDatesOfFourDigitYearsExactly) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    long long seconds;  // since 1970-01-01T00:00:00Z
    long long fraction_ns;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"9999-12-31T23:59:59Z", 253402300799, 0},
           {"9999-12-31T23:59:59.999999999999-23:59", 253402387139, 999999999},
           {"9999-12-31T23:59:60Z", 253402300800, 0},
           {"0001-01-01T00:00:00Z", -62135596800, 0},
           {"0000-01-01T00:00:00+23:59", -62167305540, 0},
           {"0000-03-01T00:00:00.000000001Z", -62162035200, 1},
           {"1677-09-21T00:12:43Z", -9223372037, 0},
           {"2262-04-11T23:47:17Z", 9223372037, 0},
       }) {
    auto time = parse_rfc3339(c.text);
    ASSERT_TRUE(time) << c.text;
    EXPECT_EQ(time->seconds.time_since_epoch().count(), c.seconds) << c.text;
    EXPECT_EQ(time->fraction.count(), c.fraction_ns) << c.text;
  }
}

}  // namespace
}  // namespace desktop::updater
