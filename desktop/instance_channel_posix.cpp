#include "instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace desktop {
namespace {

constexpr char kAcknowledged = '!';
// How long the listener pauses when the system cannot give it a connection for the moment (its
// descriptor table is full, memory or buffers are short) before it tries again.
constexpr int kRetryPauseMs = 100;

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

// True while the launch behind an accepted connection still waits for its answer: it has sent
// nothing, so its end reads as closed only once it gave up.
bool still_waiting(int client) {
  char byte = 0;
  return ::recv(client, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

}  // namespace

Result<std::unique_ptr<InstanceListener>> InstanceListener::listen(const std::string& socket_path,
                                                                   std::function<void()> on_request) {
  auto address = SocketAddress::of(socket_path);
  if (!address) return Error{address.error()};
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return failure("cannot create the socket", socket_path);
  ::unlink(address.value().path());
  if (::bind(fd, address.value().get(), address.value().size()) != 0 || ::listen(fd, 16) != 0) {
    auto error = failure("cannot listen at", socket_path);
    ::close(fd);
    return error;
  }
  int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop < 0) {
    auto error = failure("cannot make the stop signal of the listener at", socket_path);
    ::close(fd);
    return error;
  }
  try {
    return std::unique_ptr<InstanceListener>(new InstanceListener(fd, stop, std::move(on_request)));
  } catch (const std::system_error& e) {
    ::close(stop);
    ::close(fd);
    return Error{"cannot start the listener at " + socket_path + ": " + e.what()};
  }
}

InstanceListener::InstanceListener(int fd, int stop, std::function<void()> on_request)
    : fd_(fd), stop_(stop), on_request_(std::move(on_request)), thread_([this] { serve(); }) {}

InstanceListener::~InstanceListener() {
  const std::uint64_t one = 1;
  (void)::write(stop_, &one, sizeof one);
  thread_.join();
  ::close(stop_);
  ::close(fd_);
}

bool InstanceListener::wait(Until until) const {
  pollfd watched[] = {{.fd = stop_, .events = POLLIN, .revents = 0}, {.fd = fd_, .events = POLLIN, .revents = 0}};
  const bool pause = until == Until::kPauseEnds;
  while (::poll(watched, pause ? 1 : 2, pause ? kRetryPauseMs : -1) < 0 && errno == EINTR) {
  }
  return watched[0].revents == 0;
}

// Launches that came together are answered together, with one request: the window comes to the
// front once for them. Launches that gave up while this copy could not answer (it was stopped or
// busy) are dropped unanswered.
void InstanceListener::serve() {
  while (wait(Until::kConnection)) {
    std::vector<int> waiting;
    bool short_of_resources = false;
    for (;;) {
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        if (still_waiting(client)) {
          waiting.push_back(client);
        } else {
          ::close(client);
        }
      } else if (errno != EINTR && errno != ECONNABORTED) {
        // Past the queue's end (EAGAIN), or the system cannot give a connection for the moment:
        // the descriptor table is full (EMFILE, ENFILE), memory or buffers are short (ENOMEM, ENOBUFS).
        short_of_resources = errno != EAGAIN && errno != EWOULDBLOCK;
        break;
      }
    }
    if (!waiting.empty()) on_request_();
    for (int client : waiting) {
      (void)::send(client, &kAcknowledged, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(client);
    }
    // The connection stays queued meanwhile; the listener ends only when it is stopped.
    if (short_of_resources && !wait(Until::kPauseEnds)) return;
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
