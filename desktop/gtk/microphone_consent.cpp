#include "microphone_consent.h"

namespace desktop::gtk {
namespace {

constexpr const char* kQuestion = "允许 澄枢 使用麦克风吗？";

PermissionAsk describe(WebKitPermissionRequest* request, std::string_view page_address) {
  PermissionAsk ask{.page_address = page_address};
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    ask.kind = PermissionKind::kUserMedia;
    ask.audio = webkit_user_media_permission_is_for_audio_device(media);
    ask.video = webkit_user_media_permission_is_for_video_device(media);
    ask.display = webkit_user_media_permission_is_for_display_device(media);
  }
  return ask;
}

}  // namespace

MicrophoneConsent::~MicrophoneConsent() {
  if (dialog_) {
    g_signal_handlers_disconnect_by_data(dialog_, this);
    gtk_widget_destroy(dialog_);
  }
  settle_waiting(false);
}

void MicrophoneConsent::handle(WebKitWebView* web_view, WebKitPermissionRequest* request,
                               std::string_view page_address) {
  switch (decide_permission(describe(request, page_address), answer_)) {
    case PermissionDecision::kAllow:
      webkit_permission_request_allow(request);
      return;
    case PermissionDecision::kDeny:
      webkit_permission_request_deny(request);
      return;
    case PermissionDecision::kAskUser:
      waiting_.emplace_back(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)));
      if (!dialog_) ask_user(web_view);
      return;
  }
}

// Asked without a nested main loop: the answer arrives through "response".
void MicrophoneConsent::ask_user(WebKitWebView* web_view) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(web_view));
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  dialog_ = gtk_message_dialog_new(parent, flags, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", kQuestion);
  gtk_dialog_add_buttons(GTK_DIALOG(dialog_), "拒绝", GTK_RESPONSE_REJECT, "允许", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_REJECT);
  if (parent) gtk_window_set_title(GTK_WINDOW(dialog_), gtk_window_get_title(parent));
  g_signal_connect(dialog_, "response", G_CALLBACK(on_response), this);
  g_signal_connect(dialog_, "destroy", G_CALLBACK(on_destroy), this);
  gtk_widget_show_all(dialog_);
}

void MicrophoneConsent::settle_waiting(bool allowed) {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& request : waiting) {
    if (allowed) {
      webkit_permission_request_allow(request.get());
    } else {
      webkit_permission_request_deny(request.get());
    }
  }
}

// "允许" and "拒绝" are remembered for the session; a question closed without an answer denies only
// the requests that were waiting for it.
void MicrophoneConsent::on_response(GtkDialog* dialog, gint response, gpointer self) {
  auto* consent = static_cast<MicrophoneConsent*>(self);
  if (response == GTK_RESPONSE_ACCEPT) consent->answer_ = MicrophoneAnswer::kAllowed;
  if (response == GTK_RESPONSE_REJECT) consent->answer_ = MicrophoneAnswer::kDenied;
  consent->settle_waiting(response == GTK_RESPONSE_ACCEPT);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Also reached when the main window goes first and takes the question with it.
void MicrophoneConsent::on_destroy(GtkWidget*, gpointer self) {
  auto* consent = static_cast<MicrophoneConsent*>(self);
  consent->dialog_ = nullptr;
  consent->settle_waiting(false);
}

}  // namespace desktop::gtk
