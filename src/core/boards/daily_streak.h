// The run of consecutive days on which the player solved the daily board.
#pragma once

#include <climits>

namespace exitrow::boards {

struct DailyStreak {
  static constexpr int kNever = INT_MIN;
  int lastDay = kNever;  // day number of the last daily board solved
  int days = 0;          // consecutive days ending on lastDay
  int best = 0;

  // The streak as the player sees it on `today`: it holds while the last solve was today or
  // yesterday, and a missed day ends it.
  int Current(int today) const;
  bool SolvedOn(int today) const { return lastDay == today; }
  // Records a solve of the board of `today`. A second solve the same day, or one dated before the
  // last (the clock set back), changes nothing.
  void Solve(int today);
};

}  // namespace exitrow::boards
