#include "proxy_credentials.h"

#include <string>

namespace desktop::updater {

void ProxyCredentials::watch(SoupSession* session) {
  authentication_ = soup_session_get_feature(session, SOUP_TYPE_AUTH_MANAGER);
  g_signal_connect(session, "request-queued", G_CALLBACK(on_queued), this);
}

void ProxyCredentials::on_queued(SoupSession*, SoupMessage* message, gpointer self) {
  if (g_strcmp0(soup_message_get_method(message), SOUP_METHOD_CONNECT) == 0) {
    g_signal_connect(message, "starting", G_CALLBACK(on_tunnel_starting), self);
    g_signal_connect(message, "got-headers", G_CALLBACK(on_tunnel_head), self);
  }
}

// The tunnel request starts on its connection to the proxy, whose address (user and password
// percent-decoded) the connection holds. The authentication manager touches this header only once a
// 407 has given it a challenge to answer, and a 407 to these credentials ends the request.
void ProxyCredentials::on_tunnel_starting(SoupMessage* tunnel, gpointer) {
  GSocketAddress* remote = soup_message_get_remote_address(tunnel);
  if (!G_IS_PROXY_ADDRESS(remote)) return;
  const char* user = g_proxy_address_get_username(G_PROXY_ADDRESS(remote));
  const char* password = g_proxy_address_get_password(G_PROXY_ADDRESS(remote));
  SoupMessageHeaders* headers = soup_message_get_request_headers(tunnel);
  if (!user || soup_message_headers_get_one(headers, "Proxy-Authorization")) return;
  const std::string pair = std::string(user) + ":" + (password ? password : "");
  g_autofree gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size());
  soup_message_headers_replace(headers, "Proxy-Authorization", (std::string("Basic ") + encoded).c_str());
}

void ProxyCredentials::on_tunnel_head(SoupMessage* tunnel, gpointer self) {
  auto* watcher = static_cast<ProxyCredentials*>(self);
  if (soup_message_get_status(tunnel) != SOUP_STATUS_PROXY_UNAUTHORIZED ||
      !soup_message_headers_get_one(soup_message_get_request_headers(tunnel), "Proxy-Authorization")) {
    return;
  }
  watcher->refused_ = true;
  // The authentication manager's handlers of this request (the ones that would send it again) are
  // its own: it leaves the request alone, as it does every request that leaves the queue.
  if (watcher->authentication_) {
    g_signal_handlers_disconnect_matched(tunnel, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, watcher->authentication_);
  }
}

}  // namespace desktop::updater
