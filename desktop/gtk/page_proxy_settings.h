#pragma once
// The proxy settings the page's requests get when the desktop's proxy carries credentials in its
// address: the proxies without their credentials, which WebKit's HTTP library sends only after a 407
// (and on a connection the proxy keeps after its 407 it then sends its second tunnel request to the
// proxy's own address, so the request hangs); the credentials are answered to the web view's
// request for them instead.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop::gtk {

struct ProxyLogin {
  std::string host;  // the proxy's host as its address names it
  int port = -1;     // the proxy's port; -1 when its address names none
  std::string user;  // percent-decoded, as are the password's characters
  std::string password;
};

struct PageProxySettings {
  std::vector<std::pair<std::string, std::string>> proxies;  // request scheme, proxy address without credentials
  std::vector<std::string> bypass;                           // hosts the requests reach without a proxy
  std::vector<ProxyLogin> logins;                            // one per proxy whose address had credentials

  /// The credentials of the proxy at `host`:`port`, if its address carried some.
  const ProxyLogin* login_for(std::string_view host, int port) const;
};

/// From the desktop's proxy for each request scheme ("direct://" for none) and its bypass list (the
/// `no_proxy` form: hosts, domains, addresses and ranges apart by commas): the settings the page's
/// requests get, when an HTTP proxy's address carries credentials; nothing when none does, and the
/// desktop's own settings serve unchanged.
std::optional<PageProxySettings> page_proxy_settings(const std::vector<std::pair<std::string, std::string>>& resolved,
                                                     std::string_view bypass_list);

}  // namespace desktop::gtk
