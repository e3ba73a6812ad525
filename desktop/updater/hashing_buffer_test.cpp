/*
 * Checks HashingBuffer against a one-shot libsodium BLAKE2b, with and without reserving and for
 * small and large parts, and checks that it keeps the bytes.
 */
#include "desktop/updater/hashing_buffer.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <numeric>
#include <vector>

namespace desktop::updater {
namespace {

Blake2b512 one_shot(std::span<const std::uint8_t> data) {
  Blake2b512 digest{};
  crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
  return digest;
}

TEST(HashingBuffer, KeepsTheBytesAndDigestsThemWhetherReservedOrGrowing) {
  // 3 MiB crosses several 1 MiB publish steps and the 2 MiB large-block size; iota wraps each byte
  // at 256.
  std::vector<std::uint8_t> data(3 << 20);
  std::iota(data.begin(), data.end(), std::uint8_t{0});
  for (std::size_t reserve : {std::size_t{0}, data.size()}) {
    for (std::size_t part : {std::size_t{1000}, std::size_t{64 << 10}}) {
      HashingBuffer buffer;
      if (reserve) buffer.reserve(reserve);
      for (std::size_t at = 0; at < data.size(); at += part) {
        buffer.append(std::span(data).subspan(at, std::min(part, data.size() - at)));
      }
      EXPECT_EQ(buffer.digest(), one_shot(data)) << reserve << " " << part;
      EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.data().begin(), buffer.data().end()));
    }
  }
  // With no appends, digest alone must wake the hasher and finish it.
  HashingBuffer empty;
  EXPECT_EQ(empty.digest(), one_shot({}));
}

}  // namespace
}  // namespace desktop::updater
