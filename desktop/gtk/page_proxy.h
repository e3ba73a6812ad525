#pragma once
// The page's requests through a proxy whose address carries credentials: WebKit is given the
// desktop's proxy without them, and each web view answers the proxy's request for credentials with
// them, once a request (a proxy that refuses them is not sent them again).
#include <webkit2/webkit2.h>

#include <optional>

#include "desktop/gtk/page_proxy_settings.h"

namespace desktop::gtk {

class PageProxy {
 public:
  /// Reads the desktop's proxy (its setting, else the environment's) for https and http requests;
  /// when an address carries credentials, `data_manager`'s requests take the proxy without them.
  /// Otherwise WebKit keeps following the desktop's setting.
  void apply(WebKitWebsiteDataManager* data_manager);
  /// `web_view` (which this must outlive) answers its proxy's request for the credentials.
  void answer_for(WebKitWebView* web_view);

 private:
  static gboolean on_authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self);

  std::optional<PageProxySettings> settings_;
};

}  // namespace desktop::gtk
