#include "async_runtime.h"

#include <mutex>
#include <thread>
#include <vector>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace desktop {

struct AsyncRuntime::Pool {
  explicit Pool(std::size_t threads) : pool(threads), workers(threads) {}
  asio::thread_pool pool;
  std::mutex mutex;
  std::size_t workers;        // the pool's own threads and the ones attached since
  std::size_t unfinished = 0;  // tasks posted and not yet finished
  std::vector<std::thread> attached;
};

AsyncRuntime::AsyncRuntime(std::size_t threads) : pool_(std::make_unique<Pool>(threads)) {}

AsyncRuntime::~AsyncRuntime() { shutdown(); }

void AsyncRuntime::spawn_task(std::function<void()> task) {
  Pool& p = *pool_;
  {
    std::lock_guard lock(p.mutex);
    if (++p.unfinished > p.workers) {
      ++p.workers;
      p.attached.emplace_back([&p] { p.pool.attach(); });
    }
  }
  asio::post(p.pool, [&p, task = std::move(task)] {
    task();
    std::lock_guard lock(p.mutex);
    --p.unfinished;
  });
}

void AsyncRuntime::shutdown() {
  pool_->pool.join();
  for (auto& thread : pool_->attached) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace desktop
