// The daily boards' list (core/boards/daily_list.h), drawn from a catalogue, and its check.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board_catalogue.h"
#include "content_catalog.h"
#include "core/boards/daily_list.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {

// Ten years of days, in whole weeks.
inline constexpr int kDailyWeeks = 522;
inline constexpr int kDailyMinMoves = 15;
// The list's name in the content folder.
inline constexpr const char* kDailyFile = "daily.txt";

struct DailyOptions {
  int firstDay = 0;  // a Monday
  int weeks = kDailyWeeks;
  int minMoves = kDailyMinMoves;
  std::uint64_t seed = 1;
  int jobs = 1;
};

class DailyListMaker {
 public:
  // The hardest of the catalogue's sets of at least minMoves that no shipped level opens, as many as
  // the list has days, in seven bands by optimal moves, Monday's the shortest; each weekday takes its
  // band in a random order. The seed alone decides the list. Throws ContentError when the catalogue
  // has too few sets.
  static boards::DailyList Make(const std::vector<CatalogueSet>& catalogue, const std::vector<Pack>& packs,
                                const DailyOptions& options);
  // The faults of a list: its form, each board solvable in exactly its stated moves, at least
  // minMoves, minimal and with every block movable, no two of its boards nor any with a shipped level
  // in one set, moves rising (never falling) from Monday to Sunday, and at least ten years of days.
  static std::vector<std::string> Check(const std::string& text, const std::vector<Pack>& packs, int jobs,
                                        int minMoves = kDailyMinMoves, int minWeeks = kDailyWeeks);
  // As above, against the sets the shipped levels open, as the content check has them already.
  static std::vector<std::string> CheckAgainst(const std::string& text, const std::set<solver::ClusterId>& shipped,
                                               int jobs, int minMoves = kDailyMinMoves, int minWeeks = kDailyWeeks);
};

}  // namespace exitrow::levels
