#pragma once
// The application's web views on WebKitGTK: one web context for the application (persistent data
// directory, the application protocol, automation when allowed, the microphone consent, the proxy's
// credentials), and per view the injected bridge, the command channel, the navigation rules and the
// permission requests.
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "desktop/gtk/arriving_calls.h"
#include "desktop/gtk/gobject_ptr.h"
#include "desktop/gtk/microphone_consent.h"
#include "desktop/gtk/page_proxy.h"
#include "desktop/main_thread.h"
#include "desktop/result.h"
#include "desktop/window_backend.h"

namespace desktop::gtk {

class AppWebContext {
 public:
  // `content` must outlive the context. With `automation_allowed`, a WebDriver session may drive
  // the first web view.
  static Result<std::unique_ptr<AppWebContext>> create(const WebViewContent& content, MainThread& main_thread,
                                                        bool automation_allowed);
  ~AppWebContext();

  // A new web view (floating reference) that loads `url` of the embedded files.
  WebKitWebView* create_web_view(const std::string& window_label, const std::string& url);

 private:
  AppWebContext(const WebViewContent& content, MainThread& main_thread, bool automation_allowed);

  const WebViewContent& content_;
  MainThread& main_thread_;
  bool automation_allowed_;
  GObjectPtr<WebKitWebContext> context_;
  // The script context the answers to the page's calls are made in. WebKit hands each message over
  // in a context of its own that it drops once messages stop for a while, so answers that come
  // later must not depend on that one.
  GObjectPtr<JSCContext> reply_context_;
  ArrivingCalls arrivals_;        // the calls of all views, in the order they came
  MicrophoneConsent microphone_;  // one answer for all views of the session
  PageProxy proxy_;
  WebKitWebView* first_view_ = nullptr;  // owned by its window
};

}  // namespace desktop::gtk
