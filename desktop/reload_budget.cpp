/*
 * Forgets reloads at least one window old, then grants and records a reload only while fewer than
 * `reloads_` remain.
 */
#include "desktop/reload_budget.h"

namespace desktop {

bool ReloadBudget::take(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= window_) taken_.pop_front();
  if (taken_.size() >= reloads_) return false;
  taken_.push_back(now);
  return true;
}

}  // namespace desktop
