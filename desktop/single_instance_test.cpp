#include "desktop/single_instance.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace desktop {
namespace {

// A fresh data directory, removed afterwards; `length` pads its name to reach a given path size.
struct DataDirectory {
  explicit DataDirectory(std::size_t length = 0) {
    std::string name = "single-instance-" + std::to_string(::getpid()) + "-";
    auto base = std::filesystem::temp_directory_path() / "";
    while (base.string().size() + name.size() < length) name += 'x';
    path = (base / name).string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~DataDirectory() { std::filesystem::remove_all(path); }
  std::string path;
};

bool eventually(const std::function<bool()>& probe) {
  for (int i = 0; i < 200 && !probe(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return probe();
}

TEST(SingleInstance, ALaterCopyHandsOverToTheRunningOneOncePerStart) {
  for (std::size_t length : {0u, 200u}) {  // a short path, and one too long for a socket address
    DataDirectory data(length);
    std::atomic<int> requests = 0;
    auto primary = claim_single_instance(data.path, [&] { ++requests; });
    ASSERT_TRUE(primary) << primary.error();
    ASSERT_TRUE(primary.value()) << "the first copy is the primary one";

    for (int later = 1; later <= 3; ++later) {
      auto claimed = claim_single_instance(data.path, [] { ADD_FAILURE() << "a later copy never listens"; });
      ASSERT_TRUE(claimed) << claimed.error();
      EXPECT_FALSE(claimed.value()) << "copy " << later << " handed over";
      EXPECT_TRUE(eventually([&] { return requests == later; })) << requests;
    }
  }
}

TEST(SingleInstance, WhatAnEndedCopyLeftBehindDoesNotBlockTheNextStart) {
  DataDirectory data;
  {
    auto first = claim_single_instance(data.path, [] {});
    ASSERT_TRUE(first && first.value());
  }  // ended: its lock is gone, its files stay
  // A socket file nobody listens at any more, as a crashed copy leaves it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  const std::string socket = data.path + "/instance.sock";
  std::filesystem::remove(socket);
  socket.copy(address.sun_path, socket.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);

  std::atomic<int> requests = 0;
  auto next = claim_single_instance(data.path, [&] { ++requests; });
  ASSERT_TRUE(next) << next.error();
  ASSERT_TRUE(next.value());
  auto later = claim_single_instance(data.path, [] {});
  ASSERT_TRUE(later) << later.error();
  EXPECT_FALSE(later.value());
  EXPECT_TRUE(eventually([&] { return requests == 1; }));
}

TEST(SingleInstance, ALaterCopyWaitsForARunningCopyThatIsStillStarting) {
  DataDirectory data;
  auto lock = InstanceLock::try_acquire(data.path + "/instance.lock");  // locked, not listening yet
  ASSERT_TRUE(lock && lock.value());
  std::atomic<int> requests = 0;
  std::unique_ptr<InstanceListener> listener;
  std::thread starting([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    listener = std::move(InstanceListener::listen(data.path + "/instance.sock", [&] { ++requests; })).value();
  });
  auto later = claim_single_instance(data.path, [] {});
  starting.join();
  ASSERT_TRUE(later) << later.error();
  EXPECT_FALSE(later.value());
  EXPECT_TRUE(eventually([&] { return requests == 1; }));
}


// A later copy's connection to the running one, made by hand: `answered` waits for the answer.
struct Launch {
  explicit Launch(const std::string& socket) : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), path(socket) {}
  ~Launch() { ::close(fd); }
  bool connect() const {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    path.copy(address.sun_path, path.size());
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  bool answered() const {
    const timeval limit{.tv_sec = 10, .tv_usec = 0};
    char answer = 0;
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 && ::recv(fd, &answer, 1, 0) == 1;
  }
  int fd;
  std::string path;
};

TEST(SingleInstance, TheRunningCopyAnswersAgainOnceItsDescriptorTableHasRoom) {
  DataDirectory data;
  std::atomic<int> requests = 0;
  auto primary = claim_single_instance(data.path, [&] { ++requests; });
  ASSERT_TRUE(primary && primary.value());
  Launch launch(data.path + "/instance.sock");  // its socket made while descriptors are free

  rlimit usual{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
  rlimit low = usual;
  low.rlim_cur = std::min<rlim_t>(usual.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::dup(launch.fd)) >= 0;) taken.push_back(fd);
  EXPECT_EQ(errno, EMFILE);
  ASSERT_TRUE(launch.connect());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the running copy cannot accept it meanwhile
  for (int fd : taken) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);

  EXPECT_TRUE(launch.answered());
  EXPECT_EQ(requests, 1);
}

// A running copy in a process of its own that this test stops and resumes; each request it acts on
// (each time it would bring its window to the front) reaches the test as one byte.
class SeparateCopy {
 public:
  explicit SeparateCopy(const std::string& data_directory) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe2(requests_, O_NONBLOCK | O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      auto primary = claim_single_instance(data_directory, [out = requests_[1]] { (void)!::write(out, "r", 1); });
      (void)!::write(ready[1], primary && primary.value() ? "y" : "n", 1);
      for (;;) ::pause();
    }
    char answer = 0;
    started_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~SeparateCopy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(requests_[0]);
    ::close(requests_[1]);
  }
  bool started() const { return started_; }
  bool stop() const {
    int status = 0;
    return ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  bool resume() const { return ::kill(pid_, SIGCONT) == 0; }
  int requests_acted_on() const {
    char bytes[64];
    auto count = ::read(requests_[0], bytes, sizeof bytes);
    return count < 0 ? 0 : static_cast<int>(count);
  }

 private:
  pid_t pid_ = -1;
  int requests_[2] = {-1, -1};
  bool started_ = false;
};

TEST(SingleInstance, AResumedCopyActsOnceForTheLaunchesStillWaitingAndNotForThoseThatGaveUp) {
  for (int still_waiting : {2, 0}) {
    DataDirectory data;
    SeparateCopy running(data.path);
    ASSERT_TRUE(running.started());
    ASSERT_TRUE(running.stop());

    const HandOverLimits limits{.hand_over = std::chrono::milliseconds(300), .one_try = std::chrono::milliseconds(300)};
    std::vector<std::future<Result<std::optional<PrimaryInstance>>>> given_up;
    for (int copy = 0; copy < 5; ++copy) {
      given_up.push_back(std::async(std::launch::async, [&] { return claim_single_instance(data.path, [] {}, limits); }));
    }
    for (auto& copy : given_up) EXPECT_FALSE(copy.get()) << "no answer while stopped";
    std::vector<std::unique_ptr<Launch>> waiting;
    for (int copy = 0; copy < still_waiting; ++copy) {
      waiting.push_back(std::make_unique<Launch>(data.path + "/instance.sock"));
      ASSERT_TRUE(waiting.back()->connect());
    }

    ASSERT_TRUE(running.resume());
    for (const auto& launch : waiting) EXPECT_TRUE(launch->answered());
    // Time for the resumed copy to go through what queued while it was stopped, then a launch of its
    // own, which it acts on once it has done with those.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Launch next(data.path + "/instance.sock");
    ASSERT_TRUE(next.connect());
    EXPECT_TRUE(next.answered());
    EXPECT_EQ(running.requests_acted_on(), (still_waiting > 0 ? 1 : 0) + 1) << still_waiting << " still waiting";
  }
}

// A running copy that answers no later copy: stopped (it accepts nothing, so its queue of
// connections fills and a later connect has to wait) or stuck (it took one request and never
// answers it). Many later copies start at once; each ends with the failure after the hand-over time.
enum class Unanswering { Stopped, Stuck };

class UnansweringCopy : public ::testing::TestWithParam<Unanswering> {};

TEST_P(UnansweringCopy, EveryLaterCopyEndsWithTheFailureOnceTheHandOverTimeHasPassed) {
  DataDirectory data;
  auto lock = InstanceLock::try_acquire(data.path + "/instance.lock");
  ASSERT_TRUE(lock && lock.value());
  const std::string socket = data.path + "/instance.sock";
  std::unique_ptr<InstanceListener> stuck;
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  int stopped = -1;
  if (GetParam() == Unanswering::Stuck) {
    stuck = std::move(InstanceListener::listen(socket, [&] {
      std::unique_lock hold(mutex);
      changed.wait(hold, [&] { return released; });
    })).value();
  } else {
    stopped = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    socket.copy(address.sun_path, socket.size());
    ASSERT_EQ(::bind(stopped, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(stopped, 16), 0);
  }

  const HandOverLimits limits{.hand_over = std::chrono::milliseconds(1000), .one_try = std::chrono::milliseconds(300)};
  std::vector<std::future<Result<std::optional<PrimaryInstance>>>> later;
  for (int copy = 0; copy < 40; ++copy) {
    // Detached, so that a copy that never ends fails the test instead of holding it.
    std::packaged_task<Result<std::optional<PrimaryInstance>>()> start(
        [path = data.path, limits] { return claim_single_instance(path, [] {}, limits); });
    later.push_back(start.get_future());
    std::thread(std::move(start)).detach();
  }
  for (auto& copy : later) {
    ASSERT_EQ(copy.wait_for(3 * limits.hand_over), std::future_status::ready);
    auto claimed = copy.get();
    ASSERT_FALSE(claimed);
    EXPECT_TRUE(claimed.error().starts_with("another copy of the application keeps " + data.path + " and does not answer: "))
        << claimed.error();
  }

  {
    std::lock_guard hold(mutex);
    released = true;
  }
  changed.notify_all();
  if (stopped >= 0) ::close(stopped);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, UnansweringCopy, ::testing::Values(Unanswering::Stopped, Unanswering::Stuck),
                         [](const auto& info) { return info.param == Unanswering::Stopped ? "Stopped" : "Stuck"; });

}  // namespace
}  // namespace desktop
