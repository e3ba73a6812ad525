#pragma once
// Answers the web views' permission requests: the microphone for our own page after the user has
// said yes once in this session (a small modal question), everything else denied.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string_view>
#include <vector>

#include "desktop/gtk/gobject_ptr.h"
#include "desktop/gtk/media_permission.h"

namespace desktop::gtk {

class MicrophoneConsent {
 public:
  MicrophoneConsent() = default;
  MicrophoneConsent(const MicrophoneConsent&) = delete;
  MicrophoneConsent& operator=(const MicrophoneConsent&) = delete;
  ~MicrophoneConsent();

  // Allows, denies or keeps `request` until the user answers; `page_address` is the committed
  // address of the page in `web_view`.
  void handle(WebKitWebView* web_view, WebKitPermissionRequest* request, std::string_view page_address);

 private:
  void ask_user(WebKitWebView* web_view);
  void settle_waiting(bool allowed);
  static void on_response(GtkDialog* dialog, gint response, gpointer self);
  static void on_destroy(GtkWidget* dialog, gpointer self);

  MicrophoneAnswer answer_ = MicrophoneAnswer::kNotAsked;
  std::vector<GObjectPtr<WebKitPermissionRequest>> waiting_;  // requests held while the question is open
  GtkWidget* dialog_ = nullptr;
};

}  // namespace desktop::gtk
