#include "desktop/updater/download_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop::updater {
namespace {

std::vector<int> announced(const std::vector<std::uint64_t>& parts, std::optional<std::uint64_t> length) {
  DownloadProgress progress;
  std::vector<int> out;
  for (auto part : parts) {
    if (auto percent = progress.on_chunk(part, length)) out.push_back(*percent);
  }
  return out;
}

TEST(DownloadProgress, AnnouncesEachWholePercentOnceEndingWithHundred) {
  EXPECT_EQ(announced(std::vector<std::uint64_t>(10, 100), 1000),
            (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  // Parts below 1 %: nothing until the total crosses the next whole percent; two parts ending in the
  // same percent announce it once.
  EXPECT_EQ(announced({4, 4, 4, 3, 985}, 1000), (std::vector<int>{1, 100}));
  EXPECT_EQ(announced({333, 333, 334}, 1000), (std::vector<int>{33, 66, 100}));
}

TEST(DownloadProgress, AnnouncesNothingWithoutAUsableLength) {
  EXPECT_TRUE(announced({100, 100}, std::nullopt).empty());
  EXPECT_TRUE(announced({100, 100}, 0).empty());
}

TEST(DownloadProgress, MoreThanAnnouncedRepeatsHundred) {
  EXPECT_EQ(announced({100, 50, 50}, 100), (std::vector<int>{100, 100, 100}));
}

}  // namespace
}  // namespace desktop::updater
