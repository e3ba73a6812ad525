#pragma once
// The window layer's event loop seen from other threads: work posted here runs on the main thread.
#include <functional>

namespace desktop {

class MainThread {
 public:
  virtual ~MainThread() = default;
  // Safe to call from any thread; the task runs later on the main thread.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace desktop
