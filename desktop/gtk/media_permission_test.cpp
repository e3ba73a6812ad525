#include "media_permission.h"

#include <gtest/gtest.h>

#include <ostream>

namespace desktop::gtk {
namespace {

using enum PermissionDecision;
using enum MicrophoneAnswer;

constexpr std::string_view kOwnPage = "app://localhost/index.html";

PermissionAsk microphone(std::string_view address = kOwnPage) {
  return {.kind = PermissionKind::kUserMedia, .audio = true, .page_address = address};
}

TEST(MediaPermission, OwnPageMicrophoneFollowsTheRememberedAnswer) {
  EXPECT_EQ(decide_permission(microphone(), kNotAsked), kAskUser);
  EXPECT_EQ(decide_permission(microphone(), kAllowed), kAllow);
  EXPECT_EQ(decide_permission(microphone(), kDenied), kDeny);
  EXPECT_EQ(decide_permission(microphone("app://localhost"), kNotAsked), kAskUser);
}

struct Case {
  const char* name;
  PermissionAsk ask;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

PermissionAsk changed(void (*change)(PermissionAsk&)) {
  auto ask = microphone();
  change(ask);
  return ask;
}

class DeniedWithoutAsking : public ::testing::TestWithParam<Case> {};

TEST_P(DeniedWithoutAsking, EvenAfterTheMicrophoneWasAllowed) {
  EXPECT_EQ(decide_permission(GetParam().ask, kAllowed), kDeny);
  EXPECT_EQ(decide_permission(GetParam().ask, kNotAsked), kDeny);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DeniedWithoutAsking,
    ::testing::Values(Case{"camera_and_microphone", changed([](PermissionAsk& a) { a.video = true; })},
                    Case{"camera_only", changed([](PermissionAsk& a) { a.audio = false, a.video = true; })},
                    Case{"screen_capture", changed([](PermissionAsk& a) { a.audio = false, a.display = true; })},
                    Case{"screen_with_sound", changed([](PermissionAsk& a) { a.display = true; })},
                    Case{"no_device", changed([](PermissionAsk& a) { a.audio = false; })},
                    Case{"another_kind", changed([](PermissionAsk& a) { a.kind = PermissionKind::kOther; })},
                    Case{"remote_page", microphone("https://example.com/")},
                    Case{"look_alike_host", microphone("app://localhost.example/")},
                    Case{"other_scheme_same_host", microphone("http://localhost/")},
                    Case{"no_page_yet", microphone("")}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop::gtk
