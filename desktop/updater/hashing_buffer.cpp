#include "hashing_buffer.h"

#include <sodium.h>

#include "crypto_init.h"

namespace desktop::updater {
namespace {

constexpr std::size_t kPublishStep = 1 << 20;

}  // namespace

HashingBuffer::HashingBuffer() {
  // Without the set-up the digest is the same, only slower.
  crypto_ready();
  hasher_ = std::thread([this] { hash_loop(); });
}

HashingBuffer::~HashingBuffer() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    abandoned_ = true;
  }
  changed_.notify_all();
  hasher_.join();
}

void HashingBuffer::reserve(std::size_t bytes) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hashing_; });
  buffer_.reserve(bytes);
  published_data_ = buffer_.data();
}

void HashingBuffer::append(std::span<const std::uint8_t> part) {
  if (buffer_.size() + part.size() > buffer_.capacity()) {
    // Growing moves the bytes: the hasher must not be reading them meanwhile.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !hashing_; });
    buffer_.insert(buffer_.end(), part.begin(), part.end());
    published_data_ = buffer_.data();
    published_ = buffer_.size();
  } else {
    // Bytes past the published ones are the hasher's to read only once published, and they are
    // handed over in steps large enough that waking the hasher costs little.
    buffer_.insert(buffer_.end(), part.begin(), part.end());
    if (buffer_.size() - published_ < kPublishStep) return;
    std::lock_guard lock(mutex_);
    published_ = buffer_.size();
  }
  changed_.notify_all();
}

Blake2b512 HashingBuffer::digest() {
  std::unique_lock lock(mutex_);
  published_ = buffer_.size();
  finished_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return done_; });
  return digest_;
}

void HashingBuffer::hash_loop() {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest_.size());
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return published_ > hashed_ || finished_; });
    if (published_ == hashed_ || abandoned_) break;  // finished and caught up, or not wanted
    const std::uint8_t* from = published_data_ + hashed_;
    std::size_t count = published_ - hashed_;
    hashing_ = true;
    lock.unlock();
    crypto_generichash_update(&state, from, count);
    lock.lock();
    hashing_ = false;
    hashed_ += count;
    changed_.notify_all();
  }
  crypto_generichash_final(&state, digest_.data(), digest_.size());
  done_ = true;
  lock.unlock();
  changed_.notify_all();
}

}  // namespace desktop::updater
