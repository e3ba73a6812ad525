#include "async_runtime.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace desktop {

struct AsyncRuntime::Pool {
  explicit Pool(std::size_t threads) : pool(threads) {}
  asio::thread_pool pool;
};

AsyncRuntime::AsyncRuntime(std::size_t threads) : pool_(std::make_unique<Pool>(threads)) {}

AsyncRuntime::~AsyncRuntime() { shutdown(); }

void AsyncRuntime::spawn_task(std::function<void()> task) { asio::post(pool_->pool, std::move(task)); }

void AsyncRuntime::shutdown() { pool_->pool.join(); }

}  // namespace desktop
