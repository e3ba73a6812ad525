#pragma once
// What the shell answers when a page asks for a permission: only our own page may use the
// microphone, and only after the user has said so once in this session.
#include <string_view>

namespace desktop::gtk {

enum class PermissionKind { kUserMedia, kOther };

struct PermissionAsk {
  PermissionKind kind = PermissionKind::kOther;
  bool audio = false;    // a microphone
  bool video = false;    // a camera
  bool display = false;  // a screen capture
  std::string_view page_address;  // the asking page's committed address
};

// The user's answer to the microphone question, kept while the application runs.
enum class MicrophoneAnswer { kNotAsked, kAllowed, kDenied };

enum class PermissionDecision { kAllow, kDeny, kAskUser };

// Audio-only user media from the application's own origin follows the remembered answer, or asks
// when there is none; everything else (camera, screen, other origins, other kinds) is denied.
PermissionDecision decide_permission(const PermissionAsk& ask, MicrophoneAnswer remembered);

}  // namespace desktop::gtk
