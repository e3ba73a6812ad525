#pragma once
// The memory a download is held in until it has been verified.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop::updater {

/// Blocks of this size and more are asked for so that the system can back them with huge pages:
/// filling hundreds of megabytes page by page otherwise costs about as much as downloading them.
void* allocate_large_block(std::size_t bytes);
void free_large_block(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocate_large_block(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { free_large_block(p, n * sizeof(T)); }
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) { return true; }
};

using DownloadBuffer = std::vector<std::uint8_t, LargeBlockAllocator<std::uint8_t>>;

}  // namespace desktop::updater
