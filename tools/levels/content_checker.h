// Checks every shipped level: its texts parse and are in the shipped form, the level is valid and
// minimal (no block is decoration: each one, taken away, makes the level shorter), every block can
// move in some position of its set (none is a wall dressed as a block), its hint replays
// legally to the exit, the hint is exactly as long as the optimum, the optimum lies in
// the pack's band and does not fall within the pack, and no two levels of the game open the same
// set of positions.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "content_catalog.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {

struct PackSummary {
  int idGameMode = 0;
  std::string nameGameMode;
  int levels = 0;
  int fewestMoves = 0;
  int mostMoves = 0;
  double meanMoves = 0;
  std::size_t largestSet = 0;
  int faults = 0;
  std::vector<int> moves;  // optimal moves by level, 0 where the level could not be solved
};

struct CheckReport {
  std::vector<std::string> faults;
  std::vector<PackSummary> packs;
  // The sets the solved levels open, for the checks of other content against the levels.
  std::set<solver::ClusterId> shippedSets;
  bool Ok() const { return faults.empty(); }
};

class ContentChecker {
 public:
  // Solves the levels on `jobs` threads; the report is the same for any number.
  static CheckReport Check(const std::vector<Pack>& packs, int jobs);
  // The faults of one level and hint text, without the checks that need the rest of the game.
  static std::vector<std::string> CheckLevel(const std::string& level, const std::string& hint);
};

}  // namespace exitrow::levels
