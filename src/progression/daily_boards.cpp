/*
 * Reads the daily boards' list, date and streak afresh on every call, keeping no copy in memory.
 * RecordSolve starts from what LoadStreak finds and writes the result back under the same three
 * keys.
 */
#include "progression/daily_boards.h"

#include <chrono>
#include <string>

#include "base/log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "platform/text_resources.h"
#include "platform/wall_clock.h"

namespace exitrow {

std::optional<boards::DailyList> DailyBoards::LoadList() {
  const std::optional<std::string> text = platform::Texts().Read(kListText);
  if (!text) {
    // A build without the list plays on without a daily board.
    eng::Log::Warning("DailyBoards: there is no list of daily boards ({}).", kListText);
    return std::nullopt;
  }
  std::string error;
  std::optional<boards::DailyList> list = boards::DailyList::Read(*text, error);
  if (!list) eng::Log::Error("DailyBoards: {} is malformed: {}", kListText, error);
  return list;
}

int DailyBoards::Today() {
  // Floor rather than a truncating cast, so a time before the epoch stays in its own day: one hour
  // before it gives -1, not 0.
  const auto day = std::chrono::floor<std::chrono::days>(platform::Clock().LocalNow());
  return static_cast<int>(day.time_since_epoch().count());
}

boards::DailyStreak DailyBoards::LoadStreak() {
  const platform::KeyValueStore& store = platform::Store();
  boards::DailyStreak streak;
  // Read only when present: without the key, lastDay keeps DailyStreak's own initial value instead
  // of a number that could pass for a day.
  if (store.HasKey(kLastDayKey)) streak.lastDay = store.GetInt(kLastDayKey);
  streak.days = store.GetInt(kStreakKey);
  streak.best = store.GetInt(kBestKey);
  return streak;
}

boards::DailyStreak DailyBoards::RecordSolve(int day) {
  boards::DailyStreak streak = LoadStreak();
  streak.Solve(day);
  platform::KeyValueStore& store = platform::Store();
  store.SetInt(kLastDayKey, streak.lastDay);
  store.SetInt(kStreakKey, streak.days);
  store.SetInt(kBestKey, streak.best);
  store.Save();
  return streak;
}

}  // namespace exitrow
