#include "instance_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace desktop {
namespace {

constexpr char kAcknowledged = '!';

// The socket's address. A path too long for an address is reached through its directory's
// descriptor ("/proc/self/fd/N/name"), kept open as long as the address is used.
class SocketAddress {
 public:
  static Result<SocketAddress> of(const std::string& path) {
    SocketAddress address;
    address.value_.sun_family = AF_UNIX;
    std::string usable = path;
    if (path.size() >= sizeof address.value_.sun_path) {
      auto slash = path.rfind('/');
      address.directory_ = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (address.directory_ < 0) return Error{"cannot open the directory of " + path + ": " + std::strerror(errno)};
      usable = "/proc/self/fd/" + std::to_string(address.directory_) + path.substr(slash);
      if (usable.size() >= sizeof address.value_.sun_path) return Error{"the socket name is too long: " + path};
    }
    std::memcpy(address.value_.sun_path, usable.c_str(), usable.size() + 1);
    return address;
  }
  SocketAddress(SocketAddress&& other) noexcept : value_(other.value_), directory_(other.directory_) {
    other.directory_ = -1;
  }
  ~SocketAddress() {
    if (directory_ >= 0) ::close(directory_);
  }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&value_); }
  socklen_t size() const { return sizeof value_; }
  const char* path() const { return value_.sun_path; }

 private:
  SocketAddress() = default;
  sockaddr_un value_{};
  int directory_ = -1;
};

// Sets a send or receive time limit; false when no time is left (a zero limit would mean none).
bool set_time_limit(int fd, int option, std::chrono::steady_clock::duration limit) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  if (micros <= 0) return false;
  const timeval value{.tv_sec = static_cast<time_t>(micros / 1'000'000),
                      .tv_usec = static_cast<suseconds_t>(micros % 1'000'000)};
  return ::setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

Error failure(const std::string& what, const std::string& path) {
  return Error{what + " " + path + ": " + std::strerror(errno)};
}

}  // namespace

Result<std::unique_ptr<InstanceListener>> InstanceListener::listen(const std::string& socket_path,
                                                                   std::function<void()> on_request) {
  auto address = SocketAddress::of(socket_path);
  if (!address) return Error{address.error()};
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure("cannot create the socket", socket_path);
  ::unlink(address.value().path());
  if (::bind(fd, address.value().get(), address.value().size()) != 0 || ::listen(fd, 16) != 0) {
    auto error = failure("cannot listen at", socket_path);
    ::close(fd);
    return error;
  }
  return std::unique_ptr<InstanceListener>(new InstanceListener(fd, std::move(on_request)));
}

InstanceListener::InstanceListener(int fd, std::function<void()> on_request)
    : fd_(fd), on_request_(std::move(on_request)), thread_([this] { serve(); }) {}

InstanceListener::~InstanceListener() {
  ::shutdown(fd_, SHUT_RDWR);  // wakes the accept
  thread_.join();
  ::close(fd_);
}

void InstanceListener::serve() {
  for (;;) {
    int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    on_request_();
    (void)::send(client, &kAcknowledged, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(client);
  }
}

Status ask_running_copy(const std::string& socket_path, std::chrono::milliseconds wait) {
  auto address = SocketAddress::of(socket_path);
  if (!address) return Error{address.error()};
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure("cannot create a socket for", socket_path);
  // A local connect waits while the running copy's queue of connections is full (a copy that is
  // stopped or stuck accepts none); the send limit bounds that wait, the receive limit the answer's.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::optional<Error> error;
  char answer = 0;
  if (!set_time_limit(fd, SO_SNDTIMEO, wait)) {
    error = Error{"no time left to reach the copy at " + socket_path};
  } else if (::connect(fd, address.value().get(), address.value().size()) != 0) {
    error = failure("cannot connect to", socket_path);
  } else if (!set_time_limit(fd, SO_RCVTIMEO, deadline - std::chrono::steady_clock::now()) ||
             ::recv(fd, &answer, 1, 0) != 1 || answer != kAcknowledged) {
    error = Error{"no answer from the copy at " + socket_path};
  }
  ::close(fd);
  if (error) return *error;
  return success();
}

}  // namespace desktop
