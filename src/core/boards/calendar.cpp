/*
 * Converts between calendar dates, day numbers and text. DayNumber and DateOfDay are inverses that
 * share the same shifted year, which starts in March. ReadDate accepts only real dates, so its
 * result can go straight to DayNumber.
 */
#include "core/boards/calendar.h"

#include <cstdio>

namespace exitrow::boards {
namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Floor division, for days before 1970.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

// Counted in eras of 400 years from 0000-03-01, so that the leap day is the last of its year.
int DayNumber(const CivilDate& date) {
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = FloorDiv(y, 400);
  const int yearOfEra = y - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 gives the days before month m. For
  // 1970-01-01, m is 10, which gives day 306 of the year that began in March 1969.
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDay(int dayNumber) {
  const int z = dayNumber + 719468;
  const int era = FloorDiv(z, 146097);
  const int dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the final day of an era,
  // 146096, in year 399 instead of 400.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula: day 306 gives 1532 / 153 = 10, which is January, and the day works
  // out as 306 - 306 + 1 = 1.
  const int mp = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 1970-01-01 was a Thursday.
int Weekday(int dayNumber) { return ((dayNumber + 3) % 7 + 7) % 7; }

std::string DateText(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CivilDate> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const CivilDate date{number(0, 4), number(5, 2), number(8, 2)};
  // The month range is tested before DaysInMonth uses it as an array index; a field with a
  // non-digit arrives as -1 and fails here too.
  if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

}  // namespace exitrow::boards
