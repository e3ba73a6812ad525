#include "desktop/reload_budget.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using std::chrono::seconds;

TEST(ReloadBudget, AllowsItsReloadsPerWindowAndMoreOnceTheOldestHaveAged) {
  ReloadBudget budget(3, seconds(60));
  const auto start = ReloadBudget::Clock::time_point{} + seconds(1000);
  EXPECT_TRUE(budget.take(start));
  EXPECT_TRUE(budget.take(start + seconds(1)));
  EXPECT_TRUE(budget.take(start + seconds(2)));
  EXPECT_FALSE(budget.take(start + seconds(3)));   // a page that dies again at once
  EXPECT_FALSE(budget.take(start + seconds(59)));  // refused reloads are not counted
  EXPECT_TRUE(budget.take(start + seconds(60)));   // the first has aged out
  EXPECT_FALSE(budget.take(start + seconds(60)));
  EXPECT_TRUE(budget.take(start + seconds(200)));
}

}  // namespace
}  // namespace desktop
