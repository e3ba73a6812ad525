#include "proxy_credentials.h"

namespace desktop::updater {

void RefusedProxyCredentials::watch(SoupSession* session) {
  authentication_ = soup_session_get_feature(session, SOUP_TYPE_AUTH_MANAGER);
  g_signal_connect(session, "request-queued", G_CALLBACK(on_queued), this);
}

void RefusedProxyCredentials::on_queued(SoupSession*, SoupMessage* message, gpointer self) {
  if (g_strcmp0(soup_message_get_method(message), SOUP_METHOD_CONNECT) == 0) {
    g_signal_connect(message, "got-headers", G_CALLBACK(on_tunnel_head), self);
  }
}

void RefusedProxyCredentials::on_tunnel_head(SoupMessage* tunnel, gpointer self) {
  auto* watcher = static_cast<RefusedProxyCredentials*>(self);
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
