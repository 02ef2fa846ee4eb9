/*
 * Compares day numbers to keep the streak: a solve on lastDay + 1 extends it, and a later one
 * restarts it at 1.
 */
#include "core/boards/daily_streak.h"

#include <algorithm>

namespace exitrow::boards {

int DailyStreak::Current(int today) const {
  if (lastDay == kNever) return 0;
  return today == lastDay || today == lastDay + 1 ? days : 0;
}

void DailyStreak::Solve(int today) {
  if (lastDay != kNever && today <= lastDay) return;
  days = lastDay != kNever && today == lastDay + 1 ? days + 1 : 1;
  lastDay = today;
  best = std::max(best, days);
}

}  // namespace exitrow::boards
