/*
 * Runs a loopback HTTP proxy for tests. One thread accepts clients, and each client gets a thread
 * that reads request heads and records their request lines. It then either sends the fixed refusal
 * or opens a CONNECT tunnel to a loopback port. The destructor shuts the listening socket down to
 * end the acceptor, then joins it and every tunnel thread. requests_ is shared between threads
 * under mutex_.
 */
#include "connect_proxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "fixtures.h"
#include "loopback_socket.h"
#include "test_request.h"

namespace desktop::updater::testing {
namespace {

// send may write only part of the data, so it loops until all is out. MSG_NOSIGNAL turns a closed
// peer into a failed send instead of a SIGPIPE.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies bytes both ways until either side closes.
void join(int a, int b) {
  // poll has no timeout, so the loop ends only when a read returns end of stream or an error, or a
  // write fails.
  std::array<pollfd, 2> sides{{{a, POLLIN, 0}, {b, POLLIN, 0}}};
  std::array<char, 16384> buffer{};
  for (;;) {
    if (::poll(sides.data(), sides.size(), -1) < 0) return;
    for (std::size_t i = 0; i < sides.size(); ++i) {
      if (!sides[i].revents) continue;
      ssize_t got = ::read(sides[i].fd, buffer.data(), buffer.size());
      // Bytes read from side i go to the other side, 1 - i.
      if (got <= 0 || !write_all(sides[1 - i].fd, buffer.data(), static_cast<std::size_t>(got))) return;
    }
  }
}

}  // namespace

// port_ is declared before socket_, so it is already initialized when listen_on_loopback writes
// the chosen port into it. authorization_ is "Basic " plus the Base64 of "user:password", or empty
// when there are no credentials.
ConnectProxy::ConnectProxy(std::string refusal, const std::string& credentials)
    : refusal_(std::move(refusal)),
      authorization_(credentials.empty() ? "" : "Basic " + base64(credentials)),
      refusal_closes_(refusal_.find("\r\nConnection: close\r\n") != std::string::npos),
      socket_(listen_on_loopback(port_)) {
  if (socket_ < 0) throw std::runtime_error("the test proxy cannot listen");
  // The thread is started last, once socket_ is valid. It captures this, and the destructor joins
  // it.
  acceptor_ = std::thread([this] { accept_loop(); });
}

ConnectProxy::~ConnectProxy() {
  ::shutdown(socket_, SHUT_RDWR);  // wakes the acceptor
  // The acceptor is joined before the tunnels, because once accept_loop returns nothing appends to
  // tunnels_ and iterating it below cannot race.
  acceptor_.join();
  for (auto& tunnel : tunnels_) tunnel.join();
  ::close(socket_);
}

std::vector<std::string> ConnectProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ConnectProxy::accept_loop() {
  for (;;) {
    int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    // accept fails after the destructor's shutdown, which ends the loop.
    if (client < 0) return;
    // Until the destructor joins this thread, only this thread touches tunnels_, so it takes no
    // lock.
    tunnels_.emplace_back([this, client] { serve(client); });
  }
}

// The head of the next request on the connection; empty when the client closed it.
std::string ConnectProxy::next_request(int client) {
  // The head is read one byte at a time so nothing after the blank line is consumed. Bytes a
  // client sends past the head stay on the socket for the tunnel.
  std::string head;
  char c = 0;
  while (!head.ends_with("\r\n\r\n") && ::read(client, &c, 1) == 1) head += c;
  // A close or error before the blank line gives "", which ends serve's loop.
  if (!head.ends_with("\r\n\r\n")) return "";
  std::lock_guard lock(mutex_);
  requests_.push_back(head.substr(0, head.find("\r\n")));
  return head;
}

bool ConnectProxy::admits(const std::string& head) const {
  // With no refusal, every request is admitted. Otherwise only an exact Proxy-Authorization match
  // is admitted, and none is when no credentials were set.
  if (refusal_.empty()) return true;
  return !authorization_.empty() && read_request(head).header("Proxy-Authorization") == authorization_;
}

void ConnectProxy::serve(int client) {
  // Like any proxy, it answers every request on the connection until a tunnel takes the connection
  // over or either side closes it.
  for (std::string head = next_request(client); !head.empty(); head = next_request(client)) {
    if (admits(head)) {
      tunnel(client, head);
      break;
    }
    // A refusal without "Connection: close" keeps the connection, so the loop waits for the
    // client's next request on it, such as a retry with credentials.
    if (!write_all(client, refusal_.data(), refusal_.size()) || refusal_closes_) break;
  }
  ::close(client);
}

void ConnectProxy::tunnel(int client, const std::string& head) {
  const std::string line = head.substr(0, head.find("\r\n"));
  // "CONNECT 127.0.0.1:<port> HTTP/1.1": only loopback targets are joined.
  const std::string prefix = "CONNECT 127.0.0.1:";
  int target = -1;
  if (line.starts_with(prefix)) {
    // std::stoi reads the leading digits of "4431 HTTP/1.1" and stops at the space, giving 4431.
    target = connect_to_loopback(static_cast<unsigned short>(std::stoi(line.substr(prefix.size()))));
  }
  // A non-loopback target, or a failed connect, gets 502 with an empty body.
  const std::string answer = target >= 0 ? "HTTP/1.1 200 Connection established\r\n\r\n"
                                         : "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
  // The sockets are joined only when the 200 reached the client.
  if (write_all(client, answer.data(), answer.size()) && target >= 0) join(client, target);
  if (target >= 0) ::close(target);
}

}  // namespace desktop::updater::testing
