#include "desktop/async_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace desktop {
namespace {

// Tasks that each wait until all of them are running: they finish only if none waits for a worker.
TEST(AsyncRuntime, RunsEveryTaskAtOnceWhenTheWorkersAreAllBusy) {
  constexpr int kTasks = 6;
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int finished = 0;
  {
    AsyncRuntime runtime(2);
    for (int i = 0; i < kTasks; ++i) {
      runtime.spawn_task([&] {
        std::unique_lock lock(mutex);
        ++running;
        changed.notify_all();
        if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return running == kTasks; })) ++finished;
      });
    }
    runtime.shutdown();
  }
  EXPECT_EQ(finished, kTasks);
}

}  // namespace
}  // namespace desktop
