#pragma once
// The asynchronous runtime on which the page's long commands run, off the main thread: one queue
// per kind of task, each with a small ceiling of workers that end when they have nothing to do.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "result.h"

namespace desktop {

struct RuntimeLimits {
  // Tasks of one queue that run at once; the others wait their turn, in the order they came.
  std::size_t workers_per_queue = 4;
  // A worker that has had nothing to do for this long ends.
  std::chrono::milliseconds idle_time{10'000};
};

class AsyncRuntime {
 public:
  explicit AsyncRuntime(RuntimeLimits limits = {});
  ~AsyncRuntime();
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  // Queues `task` behind the earlier tasks of `queue` and returns at once; no handle is kept.
  // Queues never wait for each other, so tasks stalled in one queue hold up no other; the set of
  // queue names is fixed by the callers (one per command), which bounds the runtime's threads.
  // Fails, without queueing the task, only when the queue has no worker and none can be started.
  Status spawn_task(std::string_view queue, std::function<void()> task);
  // Lets running and queued tasks finish, then waits until every worker has ended.
  void shutdown();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace desktop
