#include "page_proxy_settings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace desktop::gtk {
namespace {

using Resolved = std::vector<std::pair<std::string, std::string>>;
using Proxies = std::vector<std::pair<std::string, std::string>>;

struct ProxyCase {
  const char* name;
  Resolved resolved;
  Proxies proxies;                 // what WebKit is given for each scheme
  std::vector<ProxyLogin> logins;  // what the web view answers the proxy with
  friend void PrintTo(const ProxyCase& c, std::ostream* out) { *out << c.name; }
};

class CredentialsInTheAddress : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(CredentialsInTheAddress, LeaveTheProxyForTheLogin) {
  const auto& c = GetParam();
  auto settings = page_proxy_settings(c.resolved, "");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->proxies, c.proxies);
  ASSERT_EQ(settings->logins.size(), c.logins.size());
  for (std::size_t i = 0; i < c.logins.size(); ++i) {
    EXPECT_EQ(settings->logins[i].host, c.logins[i].host);
    EXPECT_EQ(settings->logins[i].port, c.logins[i].port);
    EXPECT_EQ(settings->logins[i].user, c.logins[i].user);
    EXPECT_EQ(settings->logins[i].password, c.logins[i].password);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PageProxySettings, CredentialsInTheAddress,
    ::testing::Values(ProxyCase{"percent_encoded",
                                {{"https", "http://st%C3%A4ff:s%40cret%3A1@proxy.test:3128"}, {"http", "direct://"}},
                                {{"https", "http://proxy.test:3128"}},
                                {{"proxy.test", 3128, "stäff", "s@cret:1"}}},
                      ProxyCase{"user_without_password",
                                {{"https", "http://user@10.0.0.1:8080"}},
                                {{"https", "http://10.0.0.1:8080"}},
                                {{"10.0.0.1", 8080, "user", ""}}},
                      ProxyCase{"no_port",
                                {{"https", "http://u:p@proxy.test"}},
                                {{"https", "http://proxy.test"}},
                                {{"proxy.test", -1, "u", "p"}}},
                      ProxyCase{"one_scheme_of_two",
                                {{"https", "http://u:p@a.test:1"}, {"http", "http://b.test:2"}},
                                {{"https", "http://a.test:1"}, {"http", "http://b.test:2"}},
                                {{"a.test", 1, "u", "p"}}},
                      ProxyCase{"socks_keeps_its_own",
                                {{"https", "http://u:p@a.test:1"}, {"http", "socks5://v:q@b.test:2"}},
                                {{"https", "http://a.test:1"}, {"http", "socks5://v:q@b.test:2"}},
                                {{"a.test", 1, "u", "p"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageProxySettings, WithoutCredentialsInAnHttpProxyAddressChangesNothing) {
  const Resolved unchanged[] = {
      {},
      {{"https", "direct://"}, {"http", "direct://"}},
      {{"https", "http://proxy.test:3128"}, {"http", "http://proxy.test:8080"}},
      {{"https", "socks5://u:p@proxy.test:1080"}},
  };
  for (const auto& resolved : unchanged) EXPECT_FALSE(page_proxy_settings(resolved, "a.test")) << resolved.size();
}

TEST(PageProxySettings, KeepsTheBypassList) {
  auto settings = page_proxy_settings({{"https", "http://u:p@proxy.test:3128"}}, " a.test, .b.test,,10.0.0.0/8 ,");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->bypass, (std::vector<std::string>{"a.test", ".b.test", "10.0.0.0/8"}));
}

TEST(PageProxySettings, FindsTheLoginOfTheAskingProxy) {
  auto settings = page_proxy_settings({{"https", "http://u:p@Proxy.Test:3128"}, {"http", "http://v:q@other.test"}}, "");
  ASSERT_TRUE(settings);
  ASSERT_TRUE(settings->login_for("proxy.test", 3128));
  EXPECT_EQ(settings->login_for("proxy.test", 3128)->user, "u");
  EXPECT_FALSE(settings->login_for("proxy.test", 8080));
  EXPECT_FALSE(settings->login_for("elsewhere.test", 3128));
  ASSERT_TRUE(settings->login_for("other.test", 9000));
  EXPECT_EQ(settings->login_for("other.test", 9000)->password, "q");
}

}  // namespace
}  // namespace desktop::gtk
