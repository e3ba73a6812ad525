#pragma once
// The multi-threaded asynchronous runtime on which long commands run, off the main thread.
#include <cstddef>
#include <functional>
#include <memory>

namespace desktop {

class AsyncRuntime {
 public:
  // Starts with `threads` workers; see spawn_task for when it adds more.
  explicit AsyncRuntime(std::size_t threads);
  ~AsyncRuntime();
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  // Starts `task` on a worker thread and returns at once; no handle is kept. A task never waits
  // for another to finish: when every worker is busy (commands mostly wait on the network), one
  // more worker joins, and stays for later tasks.
  void spawn_task(std::function<void()> task);
  // Lets running tasks finish and stops the workers.
  void shutdown();

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace desktop
