/*
 * Checks fill_endpoint on a URL without variables, on plain placeholders and on percent-encoded
 * ones.
 */
#include "desktop/updater/endpoint_url.h"

#include <gtest/gtest.h>

namespace desktop::updater {
namespace {

TEST(EndpointUrl, FillsPlainAndPercentEncodedVariables) {
  const EndpointValues values{"0.2.15+build.7", "windows", "x86_64", "nsis"};
  EXPECT_EQ(fill_endpoint("https://u.example/vra-desktop/latest.json", values),
            "https://u.example/vra-desktop/latest.json");
  // The version's '+' comes out as %2B in either placeholder form; target, arch and bundle type
  // pass unchanged.
  EXPECT_EQ(fill_endpoint("https://u.example/{{target}}/{{arch}}/{{current_version}}?b={{bundle_type}}", values),
            "https://u.example/windows/x86_64/0.2.15%2Bbuild.7?b=nsis");
  EXPECT_EQ(fill_endpoint("https://u.example/%7B%7Btarget%7D%7D-%7B%7Bcurrent_version%7D%7D", values),
            "https://u.example/windows-0.2.15%2Bbuild.7");
}

}  // namespace
}  // namespace desktop::updater
