#include "loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace desktop::updater::testing {
namespace {

sockaddr_in loopback(unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Releases a valid descriptor and returns -1, so each failure path frees the socket and yields the
// error value in one step.
int closed(int fd) {
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace

int listen_on_loopback(unsigned short& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel pick a free port, and getsockname then reads back which one it chose.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  // fd < 0 is tested first, so no call runs on a failed socket. The listen backlog is 64.
  if (fd < 0 || ::bind(fd, raw, length) != 0 || ::listen(fd, 64) != 0 || ::getsockname(fd, raw, &length) != 0) {
    return closed(fd);
  }
  // port is written only on success.
  port = ntohs(address.sin_port);
  return fd;
}

int connect_to_loopback(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return closed(fd);
  return fd;
}

}  // namespace desktop::updater::testing
