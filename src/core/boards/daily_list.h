// The daily boards: one board a day, the same for every player on the same calendar date, chosen
// from a list shipped with the game (no network). The list's text:
//
//   # comment lines and blank lines are skipped
//   from 2026-01-05
//   <board code> <optimal moves>      one line a day, the first for the date after "from"
//
// The first day is a Monday and the list holds whole weeks, so when it runs out and starts again each
// board keeps its weekday (the boards grow harder from Monday to Sunday).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boards/calendar.h"
#include "core/rules/board_rules.h"

namespace exitrow::boards {

struct DailyBoard {
  Board board;
  int moves = 0;
  std::string Code() const;
};

struct DailyList {
  int firstDay = 0;  // day number (calendar.h) of the first line
  std::vector<DailyBoard> days;

  // The board of a date given as a day number; null when the list is empty. Before the first day
  // and after the last the list repeats, week-aligned.
  const DailyBoard* For(int dayNumber) const;
  std::size_t IndexOf(int dayNumber) const;

  std::string Write() const;
  // Checks the form: the "from" line (a Monday), every line a readable code and a move count, whole
  // weeks. `error` names the first fault and its line. Whether the boards are solvable, minimal and
  // as long as they say is the level tools' check, not the game's.
  static std::optional<DailyList> Read(std::string_view text, std::string& error);
};

}  // namespace exitrow::boards
