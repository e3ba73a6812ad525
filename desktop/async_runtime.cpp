#include "async_runtime.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace desktop {

struct AsyncRuntime::State {
  struct Queue {
    std::deque<std::function<void()>> waiting;
    std::size_t workers = 0;
    std::size_t idle = 0;  // workers waiting for a task and not yet woken for one
    std::condition_variable wake;
  };

  explicit State(RuntimeLimits limits) : limits(limits) {}

  // A worker of one queue: runs its tasks in order until it has had none for the idle time.
  void serve(Queue& queue);

  const RuntimeLimits limits;
  std::mutex mutex;
  std::map<std::string, Queue, std::less<>> queues;  // nodes stay put: workers keep references
  std::size_t workers = 0;
  bool stopping = false;
  std::condition_variable worker_ended;
};

namespace {

// Runs one task. A task answers its own failures; one that throws all the same ends alone, and its
// worker goes on with the next task instead of taking the process down with it.
void run(const std::function<void()>& task) noexcept {
  try {
    task();
  } catch (...) {
  }
}

}  // namespace

// The shared state outlives the runtime object (each worker holds it), so a worker never waits to
// be joined.
void AsyncRuntime::State::serve(Queue& queue) {
  std::unique_lock lock(mutex);
  for (;;) {
    if (queue.waiting.empty()) {
      ++queue.idle;
      bool woken = queue.wake.wait_for(lock, limits.idle_time, [&] { return !queue.waiting.empty() || stopping; });
      --queue.idle;
      if (!woken || queue.waiting.empty()) break;
    }
    auto task = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    lock.unlock();
    run(task);
    task = nullptr;  // what the task holds is released before the lock is taken again
    lock.lock();
  }
  --queue.workers;
  --workers;
  worker_ended.notify_all();
}

AsyncRuntime::AsyncRuntime(RuntimeLimits limits) : state_(std::make_shared<State>(limits)) {}

AsyncRuntime::~AsyncRuntime() { shutdown(); }

Status AsyncRuntime::spawn_task(std::string_view name, std::function<void()> task) {
  std::lock_guard lock(state_->mutex);
  auto& queue = state_->queues.try_emplace(std::string(name)).first->second;
  queue.waiting.push_back(std::move(task));
  // Every idle worker takes one waiting task; a task beyond those needs a worker of its own.
  if (queue.waiting.size() > queue.idle && queue.workers < state_->limits.workers_per_queue) {
    try {
      std::thread([state = state_, &queue] { state->serve(queue); }).detach();
      ++queue.workers;
      ++state_->workers;
    } catch (const std::system_error& e) {
      if (queue.workers == 0) {
        queue.waiting.pop_back();
        return Error{std::string("no worker can be started: ") + e.what()};
      }
    }
  }
  if (queue.idle > 0) queue.wake.notify_one();
  return success();
}

void AsyncRuntime::shutdown() {
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  for (auto& [name, queue] : state_->queues) queue.wake.notify_all();
  state_->worker_ended.wait(lock, [&] { return state_->workers == 0; });
}

}  // namespace desktop
