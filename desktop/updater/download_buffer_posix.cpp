#include <sys/mman.h>

#include <new>

#include "download_buffer.h"

namespace desktop::updater {
namespace {

constexpr std::size_t kLargeBlock = 2u << 20;

}  // namespace

void* allocate_large_block(std::size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes);
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  ::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block works all the same
  return block;
}

void free_large_block(void* block, std::size_t bytes) noexcept {
  if (bytes < kLargeBlock) {
    ::operator delete(block);
  } else {
    ::munmap(block, bytes);
  }
}

}  // namespace desktop::updater
