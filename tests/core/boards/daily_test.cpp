#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boards/board_code.h"
#include "core/boards/calendar.h"
#include "core/boards/daily_list.h"
#include "core/boards/daily_streak.h"

namespace exitrow::boards {
namespace {

int Day(const char* text) {
  const auto date = ReadDate(text);
  EXPECT_TRUE(date.has_value()) << text;
  return date ? DayNumber(*date) : 0;
}

TEST(Calendar, DaysCountAcrossMonthsYearsAndLeapDays) {
  struct Case {
    const char* date;
    int number;
    int weekday;  // 0 Monday
  };
  const std::vector<Case> cases = {
      {"1970-01-01", 0, 3},     {"1969-12-31", -1, 2},    {"2000-02-29", 11016, 1},
      {"2000-03-01", 11017, 2}, {"2024-02-29", 19782, 3}, {"2026-12-31", 20818, 3},
      {"2027-01-01", 20819, 4}, {"2100-03-01", 47541, 0}, {"2036-12-31", 24471, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const int number = Day(c.date);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(Weekday(number), c.weekday);
    EXPECT_EQ(DateText(DateOfDay(number)), c.date);
  }
  // Every day of four centuries goes there and back, and each is the next of the one before.
  for (int n = Day("1900-01-01"); n < Day("2300-01-01"); ++n) {
    const CivilDate date = DateOfDay(n);
    ASSERT_EQ(DayNumber(date), n) << DateText(date);
    ASSERT_EQ(ReadDate(DateText(date)), date);
  }
}

TEST(Calendar, DatesThatAreNotDaysAreRefused) {
  for (const char* text : {"2026-02-29", "2100-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-01",
                           "2026/01/01", "", "20260101xx", "2026-01-0a"}) {
    EXPECT_FALSE(ReadDate(text).has_value()) << text;
  }
  EXPECT_TRUE(ReadDate("2028-02-29").has_value());
}

// Seven weeks of boards whose optimal moves give them away: 15 + the line's number.
DailyList Sample(int firstDay) {
  DailyList list;
  list.firstDay = firstDay;
  const CodeReading board = ReadCode("ooooooooooooAAoooooooooooooooooooooo");
  for (int i = 0; i < 49; ++i) list.days.push_back({board.board, 15 + i});
  return list;
}

TEST(DailyList, EachDateHasItsLineAndTheListRepeatsOnTheSameWeekday) {
  const DailyList list = Sample(Day("2026-12-28"));  // a Monday
  struct Case {
    const char* date;
    int moves;
  };
  const std::vector<Case> cases = {
      {"2026-12-28", 15},                                                 // the first line
      {"2026-12-31", 18},                                                 // the year's last day
      {"2027-01-01", 19},                                                 // and the next
      {"2027-02-14", 15 + 48},                                            // the last line
      {"2027-02-15", 15},                                                 // the list starts again, on a Monday again
      {"2026-12-27", 15 + 48},                                            // before the first day it runs backwards
      {"2028-02-29", 15 + (Day("2028-02-29") - Day("2026-12-28")) % 49},  // a leap day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    ASSERT_NE(list.For(Day(c.date)), nullptr);
    EXPECT_EQ(list.For(Day(c.date))->moves, c.moves);
    EXPECT_EQ(Weekday(Day(c.date)), static_cast<int>(list.IndexOf(Day(c.date)) % 7));
  }
  EXPECT_EQ(DailyList{}.For(0), nullptr);
}

TEST(DailyList, WrittenListReadsBack) {
  const DailyList list = Sample(Day("2026-01-05"));
  std::string error;
  const auto read = DailyList::Read(list.Write(), error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->firstDay, list.firstDay);
  ASSERT_EQ(read->days.size(), list.days.size());
  EXPECT_EQ(read->days[48].moves, 63);
  EXPECT_EQ(read->days[3].Code(), list.days[3].Code());
}

TEST(DailyList, MalformedListsNameTheirFault) {
  const std::string good = "ooooooooooooAAoooooooooooooooooooooo 15\n";
  std::string week;
  for (int i = 0; i < 7; ++i) week += good;
  struct Case {
    const char* name;
    std::string text;
    const char* saying;
  };
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"no from line", week, "line 1: the list must begin"},
      {"from a Tuesday", "from 2026-01-06\n" + week, "Monday"},
      {"from no day", "from 2026-02-30\n" + week, "must begin"},
      {"bad code", "from 2026-01-05\n" + week + "oooAAooo 15\n", "line 9: A board code has 36"},
      {"no moves", "# note\nfrom 2026-01-05\nooooooooooooAAoooooooooooooooooooooo\n", "line 3: expected"},
      {"moves not a number", "from 2026-01-05\nooooooooooooAAoooooooooooooooooooooo 1x\n", "move count"},
      {"part of a week", "from 2026-01-05\n" + good, "holds 1 days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DailyList::Read(c.text, error).has_value());
    EXPECT_NE(error.find(c.saying), std::string::npos) << error;
  }
}

TEST(DailyStreak, ConsecutiveDaysCountAndAMissedDayEndsTheRun) {
  struct Step {
    const char* solved;  // a day the daily board is solved, or null: only look
    const char* today;
    int current;
    int best;
  };
  const std::vector<Step> steps = {
      {nullptr, "2026-12-30", 0, 0},       // never played
      {"2026-12-30", "2026-12-30", 1, 1},  //
      {"2026-12-30", "2026-12-30", 1, 1},  // solved again the same day: no change
      {"2026-12-31", "2026-12-31", 2, 2},  // across the year's end
      {"2027-01-01", "2027-01-01", 3, 3},  //
      {nullptr, "2027-01-02", 3, 3},       // not yet played today: the run still stands
      {nullptr, "2027-01-03", 0, 3},       // a day missed
      {"2027-01-03", "2027-01-03", 1, 3},  // a new run
      {"2026-12-01", "2027-01-03", 1, 3},  // a day before the last (clock set back): nothing
      {"2028-02-28", "2028-02-28", 1, 3},  //
      {"2028-02-29", "2028-02-29", 2, 3},  // the leap day
      {"2028-03-01", "2028-03-01", 3, 3},  //
      {"2028-03-02", "2028-03-02", 4, 4},  // the best follows
  };
  DailyStreak streak;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.solved != nullptr ? s.solved : "-") + " / " + s.today);
    if (s.solved != nullptr) streak.Solve(Day(s.solved));
    EXPECT_EQ(streak.Current(Day(s.today)), s.current);
    EXPECT_EQ(streak.best, s.best);
  }
}

}  // namespace
}  // namespace exitrow::boards
