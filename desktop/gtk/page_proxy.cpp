#include "page_proxy.h"

#include <gio/gio.h>

#include <string>
#include <vector>

namespace desktop::gtk {
namespace {

// The desktop's proxy depends on the host only through its bypass list, which WebKit is given too.
constexpr const char* kAnyHost = "://platform.invalid/";

std::string desktop_proxy(const char* scheme) {
  g_auto(GStrv) proxies = g_proxy_resolver_lookup(g_proxy_resolver_get_default(),
                                                  (std::string(scheme) + kAnyHost).c_str(), nullptr, nullptr);
  return proxies && proxies[0] ? proxies[0] : "direct://";
}

std::string desktop_bypass_list() {
  const char* list = g_getenv("no_proxy");
  if (!list) list = g_getenv("NO_PROXY");
  return list ? list : "";
}

}  // namespace

void PageProxy::apply(WebKitWebsiteDataManager* data_manager) {
  settings_ =
      page_proxy_settings({{"https", desktop_proxy("https")}, {"http", desktop_proxy("http")}}, desktop_bypass_list());
  if (!settings_) return;
  std::vector<const char*> bypass;
  for (const auto& host : settings_->bypass) bypass.push_back(host.c_str());
  bypass.push_back(nullptr);
  WebKitNetworkProxySettings* proxies = webkit_network_proxy_settings_new(nullptr, bypass.data());
  for (const auto& [scheme, proxy] : settings_->proxies) {
    webkit_network_proxy_settings_add_proxy_for_scheme(proxies, scheme.c_str(), proxy.c_str());
  }
  webkit_website_data_manager_set_network_proxy_settings(data_manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxies);
  webkit_network_proxy_settings_free(proxies);
}

void PageProxy::answer_for(WebKitWebView* web_view) {
  if (settings_) g_signal_connect(web_view, "authenticate", G_CALLBACK(on_authenticate), this);
}

// A retry follows the proxy's refusal of the credentials already sent: they are not sent again, and
// the request ends with that refusal. Requests for credentials that are not ours keep WebKit's handling.
gboolean PageProxy::on_authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) {
  if (!webkit_authentication_request_is_for_proxy(request)) return FALSE;
  const auto& settings = static_cast<const PageProxy*>(self)->settings_;
  const ProxyLogin* login = settings->login_for(webkit_authentication_request_get_host(request),
                                                static_cast<int>(webkit_authentication_request_get_port(request)));
  if (!login) return FALSE;
  if (webkit_authentication_request_is_retry(request)) {
    webkit_authentication_request_cancel(request);
    return TRUE;
  }
  WebKitCredential* credential =
      webkit_credential_new(login->user.c_str(), login->password.c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
  webkit_authentication_request_authenticate(request, credential);
  webkit_credential_free(credential);
  return TRUE;
}

}  // namespace desktop::gtk
