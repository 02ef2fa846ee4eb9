#pragma once

#include <optional>

#include "core/boards/daily_list.h"
#include "core/boards/daily_streak.h"

namespace exitrow {

// The daily board as the game keeps it: the list shipped as the text "daily.txt", today's date in
// the player's time zone (the device's local calendar), and the streak in the key-value store under
// "DailyLastDay", "DailyStreak" and "DailyBestStreak".
class DailyBoards {
 public:
  static constexpr const char* kListText = "daily.txt";
  static constexpr const char* kLastDayKey = "DailyLastDay";
  static constexpr const char* kStreakKey = "DailyStreak";
  static constexpr const char* kBestKey = "DailyBestStreak";

  // The shipped list; nothing when it is missing (a warning) or malformed (an error line).
  static std::optional<boards::DailyList> LoadList();
  // Today's day number (core/boards/calendar.h) on the device's local calendar.
  static int Today();
  static boards::DailyStreak LoadStreak();
  // Records a solve of the board of `day` and saves the store.
  static boards::DailyStreak RecordSolve(int day);
};

}  // namespace exitrow
