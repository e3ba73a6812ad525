/*
 * Runs one thread that polls an eventfd, the listening socket and every accepted client. It reads
 * and drops client data and closes a connection only once the client has closed it. open_ and
 * peak_ are changed by that thread under mutex_ and read by tests. The destructor signals the
 * eventfd and joins the thread before closing the descriptors.
 */
#include "silent_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "loopback_socket.h"

namespace desktop::updater::testing {

// port_ is declared before socket_, so listen_on_loopback writes into a member that is already
// initialized.
SilentHost::SilentHost() : socket_(listen_on_loopback(port_)), stop_(::eventfd(0, EFD_CLOEXEC)) {
  if (socket_ < 0 || stop_ < 0) throw std::runtime_error("the silent host cannot listen");
  thread_ = std::thread([this] { serve(); });
}

SilentHost::~SilentHost() {
  // Any nonzero count makes the eventfd readable, which wakes poll in serve.
  const std::uint64_t one = 1;
  (void)::write(stop_, &one, sizeof one);
  thread_.join();
  ::close(stop_);
  ::close(socket_);
}

std::string SilentHost::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::size_t SilentHost::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::size_t SilentHost::peak_connections() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

void SilentHost::serve() {
  // The stop event, the listening socket, then one entry per open connection.
  std::vector<pollfd> watched{{stop_, POLLIN, 0}, {socket_, POLLIN, 0}};
  for (;;) {
    // A failed poll, for example one interrupted by a signal, is simply retried.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    // The stop event is checked first, so clients still open are closed after the loop even if
    // data is pending.
    if (watched[0].revents) break;
    // Clients are visited from the end down to index 2, so erasing one leaves the indices still to
    // visit unchanged.
    for (std::size_t i = watched.size(); i-- > 2;) {
      if (!watched[i].revents) continue;
      char dropped[4096];
      // Data is discarded. A read of 0 (the client closed) or an error closes this end and drops
      // the entry.
      if (::read(watched[i].fd, dropped, sizeof dropped) > 0) continue;
      ::close(watched[i].fd);
      watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
      std::lock_guard lock(mutex_);
      --open_;
    }
    // The listener is handled after the client pass, so the new entry is not inspected until the
    // next poll. Erasing only removes indices from 2 up, so watched[1] is still the listener.
    if (watched[1].revents) {
      int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      watched.push_back({client, POLLIN, 0});
      std::lock_guard lock(mutex_);
      // For example, three clients at once and then one closing leaves open_ at 2 and peak_ at 3.
      peak_ = std::max(peak_, ++open_);
    }
  }
  for (std::size_t i = 2; i < watched.size(); ++i) ::close(watched[i].fd);
}

}  // namespace desktop::updater::testing
