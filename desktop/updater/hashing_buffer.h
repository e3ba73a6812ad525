#pragma once
// Holds a download in memory and computes its BLAKE2b-512 digest on a second thread while the
// parts arrive, so that a prehashed signature can be checked as soon as the last part is in.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

#include "download_buffer.h"
#include "minisign.h"

namespace desktop::updater {

class HashingBuffer {
 public:
  HashingBuffer();
  ~HashingBuffer();
  HashingBuffer(const HashingBuffer&) = delete;
  HashingBuffer& operator=(const HashingBuffer&) = delete;

  void reserve(std::size_t bytes);
  void append(std::span<const std::uint8_t> part);
  /// Waits until every appended byte is hashed; answers the digest of all of them.
  Blake2b512 digest();
  std::span<const std::uint8_t> data() const { return {buffer_.data(), buffer_.size()}; }

 private:
  void hash_loop();

  DownloadBuffer buffer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_ (published_ is written only by the appending thread, which may read it
  // without the lock): the bytes the hasher may read, and how far it has read.
  const std::uint8_t* published_data_ = nullptr;
  std::size_t published_ = 0;
  std::size_t hashed_ = 0;
  bool hashing_ = false;
  bool finished_ = false;  // no more appends
  bool done_ = false;      // the digest is final
  bool abandoned_ = false; // the digest is no longer wanted
  Blake2b512 digest_{};
  std::thread hasher_;
};

}  // namespace desktop::updater
