#include "core/solver/line_kinds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace exitrow::solver {
namespace {

using Moves = std::vector<std::pair<std::size_t, int>>;

Moves MovesOf(const LineKind& lengths, const LinePlacement& at, unsigned crossing) {
  Moves moves;
  ForEachLineMove(lengths, at, crossing, [&](std::size_t block, int to) { moves.emplace_back(block, to); });
  return moves;
}

TEST(LineMoves, EachBlockSlidesUntilBlockedInTheSearchOrder) {
  struct Case {
    LineKind lengths;
    LinePlacement at;
    unsigned crossing;
    Moves moves;
  };
  const Case cases[] = {
      // Below from the lowest up, then above from the nearest up.
      {{2, 0, 0}, {2, 0, 0}, 0, {{0, 0}, {0, 1}, {0, 3}, {0, 4}}},
      {{3, 0, 0}, {1, 0, 0}, 0b100000, {{0, 0}, {0, 2}}},
      // A crossing cell between two blocks of 2 stops both; each still reaches its free end.
      {{2, 2, 0}, {0, 4, 0}, 0b000100, {{1, 3}}},
      {{2, 2, 0}, {1, 4, 0}, 0b001000, {{0, 0}}},
      // Blocks of a line stop at each other.
      {{2, 2, 2}, {0, 2, 4}, 0, {}},
      {{2, 3, 0}, {0, 3, 0}, 0, {{0, 1}, {1, 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovesOf(c.lengths, c.at, c.crossing), c.moves) << c.lengths[0] << c.lengths[1] << c.lengths[2];
  }
}

}  // namespace
}  // namespace exitrow::solver
