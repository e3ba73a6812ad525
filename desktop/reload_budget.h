#pragma once
// How often a page whose renderer died is loaded again: at once, so the window never stays blank,
// but not without end when it dies again straight away.
#include <chrono>
#include <cstddef>
#include <deque>

namespace desktop {

class ReloadBudget {
 public:
  using Clock = std::chrono::steady_clock;

  ReloadBudget(std::size_t reloads, Clock::duration window) : reloads_(reloads), window_(window) {}

  // True when a reload at `now` keeps within the budget, and counts it.
  bool take(Clock::time_point now);

 private:
  std::size_t reloads_;
  Clock::duration window_;
  std::deque<Clock::time_point> taken_;
};

}  // namespace desktop
