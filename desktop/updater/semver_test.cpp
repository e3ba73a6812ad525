#include "desktop/updater/semver.h"

#include <gtest/gtest.h>

namespace desktop::updater {
namespace {

TEST(SemVer, ParsesOnlyStrictVersions) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (auto [text, valid] : std::initializer_list<Case>{
           {"0.2.15", true},
           {"1.0.0-alpha.1", true},
           {"1.0.0-0.3.7", true},
           {"1.0.0-x-y-z.--", true},
           {"1.0.0+build.007", true},  // leading zeros are allowed in build metadata
           {"1.0.0-beta+exp.sha.5114f85", true},
           {"18446744073709551615.0.0", true},
           {"18446744073709551616.0.0", false},  // does not fit
           {"1.2", false},
           {"1.2.3.4", false},
           {"01.2.3", false},
           {"1.2.3-01", false},  // numeric pre-release identifiers have no leading zeros
           {"1.2.3-", false},
           {"1.2.3-a..b", false},
           {"1.2.3+", false},
           {"1.2.3+a_b", false},
           {"v1.2.3", false},
           {" 1.2.3", false},
           {"", false},
       }) {
    EXPECT_EQ(SemVer::parse(text).has_value(), valid) << text;
  }
}

TEST(SemVer, TextFormRoundTrips) {
  for (const char* text : {"0.2.15", "1.0.0-rc.1", "2.0.0+build.7", "3.1.4-beta.2+exp.sha.5114f85"}) {
    EXPECT_EQ(SemVer::parse(text)->to_string(), text);
  }
}

TEST(SemVer, PrecedenceTable) {
  // Each row: a < b.
  struct Row {
    const char* lower;
    const char* higher;
  };
  for (auto [lower, higher] : std::initializer_list<Row>{
           {"0.2.15", "0.2.16"},
           {"0.2.15", "0.3.0"},
           {"0.9.9", "1.0.0"},
           {"0.2.9", "0.2.10"},  // numbers, not text
           {"0.2.16-beta.1", "0.2.16"},
           {"0.2.15-beta.1", "0.2.15"},
           {"0.2.15", "0.2.16-beta.1"},
           {"1.0.0-alpha", "1.0.0-alpha.1"},  // shorter list with the same start ranks lower
           {"1.0.0-alpha.1", "1.0.0-alpha.beta"},  // numeric below alphanumeric
           {"1.0.0-alpha.beta", "1.0.0-beta"},
           {"1.0.0-beta.2", "1.0.0-beta.11"},  // numeric identifiers as numbers
           {"1.0.0-beta.11", "1.0.0-rc.1"},
           {"1.0.0-rc.1", "1.0.0"},
           {"1.0.0-Z", "1.0.0-a"},  // ASCII order
           {"1.0.0-99999999999999999999", "1.0.0-100000000000000000000"},
           {"0.2.15", "0.2.15+build.7"},  // build metadata decide last: none ranks below some
           {"0.2.15+build.7", "0.2.15+build.8"},
           {"0.2.15+build.7", "0.2.15+build.7.1"},
           {"0.2.15-rc.1+build.9", "0.2.15"},  // pre-release outranks build metadata
       }) {
    auto a = SemVer::parse(lower), b = SemVer::parse(higher);
    ASSERT_TRUE(a && b) << lower << " " << higher;
    EXPECT_LT(*a, *b) << lower << " < " << higher;
    EXPECT_GT(*b, *a) << higher << " > " << lower;
  }
  EXPECT_EQ(*SemVer::parse("0.2.15+build.7"), *SemVer::parse("0.2.15+build.7"));
}

}  // namespace
}  // namespace desktop::updater
