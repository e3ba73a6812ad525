#pragma once
// An HTTP proxy on 127.0.0.1 for tests: it answers CONNECT requests for loopback ports by joining
// the client to that port, byte for byte, or refuses tunnels with one answer (on the same
// connection again unless the answer closes it): every tunnel, or each one whose request does not
// carry the credentials it asks for; it records each request line it saw.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktop::updater::testing {

/// Refusals of a proxy that asks for credentials (or refuses those it was sent): one that keeps its
/// connection open, one that closes it.
inline constexpr const char* kRefusesCredentials =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"staff\"\r\n"
    "Content-Length: 0\r\n\r\n";
inline constexpr const char* kRefusesCredentialsAndCloses =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"staff\"\r\n"
    "Connection: close\r\nContent-Length: 0\r\n\r\n";

class ConnectProxy {
 public:
  /// `refusal`, when given: the whole answer (head and body) the proxy gives every request, or, when
  /// `credentials` ("user:password") are given too, every request without them (Basic).
  explicit ConnectProxy(std::string refusal = "", const std::string& credentials = "");
  ~ConnectProxy();
  ConnectProxy(const ConnectProxy&) = delete;
  ConnectProxy& operator=(const ConnectProxy&) = delete;

  unsigned short port() const { return port_; }
  /// The request lines received, such as "CONNECT 127.0.0.1:4431 HTTP/1.1".
  std::vector<std::string> requests() const;

 private:
  void accept_loop();
  std::string next_request(int client);
  bool admits(const std::string& head) const;
  void serve(int client);
  void tunnel(int client, const std::string& head);

  const std::string refusal_;         // empty: tunnels are made
  const std::string authorization_;  // the Proxy-Authorization that opens a tunnel; empty: none does
  const bool refusal_closes_;  // the refusal closes the connection it is given on
  unsigned short port_ = 0;    // set by the listening socket's creation, which comes next
  int socket_ = -1;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> tunnels_;
  std::thread acceptor_;
};

}  // namespace desktop::updater::testing
