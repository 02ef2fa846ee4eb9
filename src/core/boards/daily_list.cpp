/*
 * Stores the daily boards as text and picks the one for a date. Read and Write use the same line
 * form, with boards passing through ReadCode and CodeOf. Read insists on a Monday start and whole
 * weeks, and IndexOf relies on both to keep weekdays aligned when the list wraps around.
 */
#include "core/boards/daily_list.h"

#include <charconv>

#include "core/boards/board_code.h"

namespace exitrow::boards {

std::string DailyBoard::Code() const { return CodeOf(board); }

std::size_t DailyList::IndexOf(int dayNumber) const {
  const long long count = static_cast<long long>(days.size());
  const long long offset = static_cast<long long>(dayNumber) - firstDay;
  // The list must not be empty here, which For checks first. Adding count turns a negative
  // remainder into a valid index: with 14 days, the day before firstDay has offset -1 and gives
  // index 13.
  return static_cast<std::size_t>(((offset % count) + count) % count);
}

const DailyBoard* DailyList::For(int dayNumber) const {
  if (days.empty()) return nullptr;
  return &days[IndexOf(dayNumber)];
}

std::string DailyList::Write() const {
  std::string text =
      "# Daily boards: one line a day from the date below, \"<board code> <optimal moves>\"; the list repeats "
      "after its last day.\n";
  text += "from " + DateText(DateOfDay(firstDay)) + "\n";
  for (const DailyBoard& day : days) text += day.Code() + " " + std::to_string(day.moves) + "\n";
  return text;
}

std::optional<DailyList> DailyList::Read(std::string_view text, std::string& error) {
  DailyList list;
  bool haveFrom = false;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line break `end` is npos, and npos + 1 would wrap to 0 and read the same
    // line forever, so the text is emptied instead.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!haveFrom) {
      const std::optional<CivilDate> from =
          line.starts_with("from ") ? ReadDate(line.substr(5)) : std::optional<CivilDate>();
      if (!from) return fail("the list must begin with \"from YYYY-MM-DD\".");
      list.firstDay = DayNumber(*from);
      if (Weekday(list.firstDay) != 0) return fail("the first day must be a Monday.");
      haveFrom = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return fail("expected \"<board code> <optimal moves>\".");
    const CodeReading code = ReadCode(line.substr(0, space));
    if (!code.Ok()) return fail(code.error);
    const std::string_view movesText = line.substr(space + 1);
    int moves = 0;
    const auto [at, fault] = std::from_chars(movesText.data(), movesText.data() + movesText.size(), moves);
    // The number must fill the rest of the line: "12x", a trailing space or a second space before
    // the number is refused.
    if (fault != std::errc() || at != movesText.data() + movesText.size() || moves < 1) {
      return fail("the move count is not a positive number.");
    }
    list.days.push_back({code.board, moves});
  }
  if (!haveFrom) return fail("the list is empty.");
  // This fault belongs to the whole list, so its message carries no line number.
  if (list.days.empty() || list.days.size() % 7 != 0) {
    error = "the list holds " + std::to_string(list.days.size()) + " days, not a whole number of weeks.";
    return std::nullopt;
  }
  return list;
}

}  // namespace exitrow::boards
