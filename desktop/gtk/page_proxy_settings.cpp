#include "page_proxy_settings.h"

#include <glib.h>

namespace desktop::gtk {
namespace {

// An HTTP proxy's address whose user info moves to a login; any other address stays as it is.
std::string without_login(const std::string& address, std::vector<ProxyLogin>& logins) {
  g_autoptr(GUri) uri = g_uri_parse(address.c_str(), G_URI_FLAGS_HAS_PASSWORD, nullptr);
  if (!uri || g_ascii_strcasecmp(g_uri_get_scheme(uri), "http") != 0 || !g_uri_get_user(uri)) return address;
  const char* password = g_uri_get_password(uri);
  logins.push_back({g_uri_get_host(uri), g_uri_get_port(uri), g_uri_get_user(uri), password ? password : ""});
  g_autofree gchar* bare =
      g_uri_join(G_URI_FLAGS_NONE, "http", nullptr, g_uri_get_host(uri), g_uri_get_port(uri), "", nullptr, nullptr);
  return bare;
}

std::vector<std::string> bypass_hosts(std::string_view list) {
  std::vector<std::string> hosts;
  g_auto(GStrv) parts = g_strsplit(std::string(list).c_str(), ",", -1);
  for (gchar** part = parts; *part; ++part) {
    std::string host = g_strstrip(*part);
    if (!host.empty()) hosts.push_back(std::move(host));
  }
  return hosts;
}

}  // namespace

const ProxyLogin* PageProxySettings::login_for(std::string_view host, int port) const {
  for (const auto& login : logins) {
    if (g_ascii_strcasecmp(login.host.c_str(), std::string(host).c_str()) == 0 &&
        (login.port == -1 || login.port == port)) {
      return &login;
    }
  }
  return nullptr;
}

std::optional<PageProxySettings> page_proxy_settings(const std::vector<std::pair<std::string, std::string>>& resolved,
                                                     std::string_view bypass_list) {
  PageProxySettings settings;
  for (const auto& [scheme, proxy] : resolved) {
    if (proxy != "direct://") settings.proxies.emplace_back(scheme, without_login(proxy, settings.logins));
  }
  if (settings.logins.empty()) return std::nullopt;
  settings.bypass = bypass_hosts(bypass_list);
  return settings;
}

}  // namespace desktop::gtk
