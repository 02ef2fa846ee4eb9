// Calendar days as plain numbers, so that "the next day" and "a week later" are additions. The
// proleptic Gregorian calendar; day 0 is 1970-01-01.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exitrow::boards {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  bool operator==(const CivilDate&) const = default;
};

int DayNumber(const CivilDate& date);
CivilDate DateOfDay(int dayNumber);
// 0 Monday … 6 Sunday.
int Weekday(int dayNumber);
// "2027-03-01".
std::string DateText(const CivilDate& date);
// Reads "YYYY-MM-DD"; nothing when the text is not in that form or names no real day (2026-02-29).
std::optional<CivilDate> ReadDate(std::string_view text);

}  // namespace exitrow::boards
