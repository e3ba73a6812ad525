#include "media_permission.h"

#include "desktop/app_origin.h"

namespace desktop::gtk {

PermissionDecision decide_permission(const PermissionAsk& ask, MicrophoneAnswer remembered) {
  const bool microphone_only = ask.kind == PermissionKind::kUserMedia && ask.audio && !ask.video && !ask.display;
  if (!microphone_only || !is_app_origin(ask.page_address)) return PermissionDecision::kDeny;
  switch (remembered) {
    case MicrophoneAnswer::kAllowed:
      return PermissionDecision::kAllow;
    case MicrophoneAnswer::kDenied:
      return PermissionDecision::kDeny;
    case MicrophoneAnswer::kNotAsked:
      break;
  }
  return PermissionDecision::kAskUser;
}

}  // namespace desktop::gtk
