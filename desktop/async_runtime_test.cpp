#include "desktop/async_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/testing/fake_shell_handle.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

std::size_t thread_count() {
  auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Tasks that record when they start and then wait until the gate opens.
class Gate {
 public:
  std::function<void()> task(int id) {
    return [this, id] {
      std::unique_lock lock(mutex_);
      started_.push_back(id);
      peak_ = std::max(peak_, ++running_);
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
      --running_;
    };
  }
  // Waits (a few seconds at most) until `count` tasks have started; answers their ids.
  std::vector<int> started(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return started_.size() >= count; });
    return started_;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int peak() {
    std::lock_guard lock(mutex_);
    return peak_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> started_;
  int running_ = 0;
  int peak_ = 0;
  bool open_ = false;
};

TEST(AsyncRuntime, RunsTheTasksOfAQueueInTheirOrderNoMoreThanTheCeilingAtOnce) {
  Gate gate;
  {
    AsyncRuntime runtime({.workers_per_queue = 3, .idle_time = 10s});
    for (int id = 0; id < 12; ++id) ASSERT_TRUE(runtime.spawn_task("checks", gate.task(id)));
    auto first = gate.started(3);
    std::this_thread::sleep_for(100ms);  // time for a fourth task to start, were it allowed to
    EXPECT_EQ(gate.started(3).size(), 3u);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    gate.open();
  }  // the runtime ends once every queued task has run
  EXPECT_EQ(gate.started(12).size(), 12u);
  EXPECT_EQ(gate.peak(), 3);
}

TEST(AsyncRuntime, TasksStalledInOneQueueHoldUpNoOtherQueue) {
  Gate stalled;
  AsyncRuntime runtime({.workers_per_queue = 2, .idle_time = 10s});
  for (int id = 0; id < 6; ++id) ASSERT_TRUE(runtime.spawn_task("update_check", stalled.task(id)));
  ASSERT_EQ(stalled.started(2).size(), 2u);

  std::mutex mutex;
  std::condition_variable done;
  int finished = 0;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(runtime.spawn_task("update_install", [&] {
      std::lock_guard lock(mutex);
      ++finished;
      done.notify_all();
    }));
  }
  std::unique_lock lock(mutex);
  EXPECT_TRUE(done.wait_for(lock, 5s, [&] { return finished == 20; })) << finished;
  lock.unlock();
  stalled.open();
}

TEST(AsyncRuntime, WorkersEndOnceIdleAndStartAgainForLaterTasks) {
  const std::size_t idle_threads = thread_count();
  AsyncRuntime runtime({.workers_per_queue = 4, .idle_time = 100ms});
  for (int round = 0; round < 2; ++round) {
    Gate gate;
    for (int id = 0; id < 8; ++id) ASSERT_TRUE(runtime.spawn_task("checks", gate.task(id)));
    ASSERT_EQ(gate.started(4).size(), 4u);
    EXPECT_EQ(thread_count(), idle_threads + 4);
    gate.open();
    ASSERT_EQ(gate.started(8).size(), 8u);
    for (int wait = 0; wait < 100 && thread_count() > idle_threads; ++wait) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(thread_count(), idle_threads) << "round " << round;
  }
}

TEST(AsyncRuntime, ATaskThatThrowsEndsAloneAndItsWorkerGoesOnWithTheNext) {
  AsyncRuntime runtime({.workers_per_queue = 1, .idle_time = 10s});
  std::promise<void> next_ran;
  ASSERT_TRUE(runtime.spawn_task("checks", [] { throw std::runtime_error("the task broke"); }));
  ASSERT_TRUE(runtime.spawn_task("checks", [] { throw 7; }));
  ASSERT_TRUE(runtime.spawn_task("checks", [&] { next_ran.set_value(); }));
  EXPECT_EQ(next_ran.get_future().wait_for(5s), std::future_status::ready);
}

// An application handle that ends while one of its tasks still runs: the runtime goes first and
// waits, so what the task reaches through the handle is still there (a sanitized build reports any
// use after it was destroyed).
TEST(AsyncRuntime, EndsFirstInTheApplicationSoARunningTaskStillReachesWhatItUses) {
  auto app = std::make_unique<testing::FakeShellHandle>();
  app->emit_to_page("update://progress", {{"percent", 1}});
  std::promise<void> ending;
  auto& handle = *app;
  ASSERT_TRUE(app->runtime().spawn_task("update_install", [&handle, ending = ending.get_future().share()] {
    ending.wait();
    std::this_thread::sleep_for(100ms);  // the handle is being destroyed meanwhile
    handle.emit_to_page("update://progress", {{"percent", 2}});
  }));
  ending.set_value();
  app.reset();
}

}  // namespace
}  // namespace desktop
