#include "set_analyses.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/solver/board_solver.h"
#include "core/solver/board_strings.h"

namespace exitrow::levels {
namespace {

Board FromString(const std::string& text) {
  const auto blocks = solver::BlocksFromBoardString(text);
  if (!blocks) {
    ADD_FAILURE() << "unreadable board " << text;
    return {};
  }
  const ParsedLevel parsed = ReadBoard(*blocks);
  EXPECT_TRUE(parsed.Ok()) << text << ": " << parsed.error;
  return parsed.board;
}

void ExpectSameAnalysis(const solver::Analysis& found, const solver::Analysis& fresh, const Board& board) {
  const std::string text = board.ToBoardString();
  EXPECT_EQ(found.tooLarge, fresh.tooLarge) << text;
  EXPECT_EQ(found.states, fresh.states) << text;
  EXPECT_EQ(found.hardest, fresh.hardest) << text;
  EXPECT_EQ(found.hardestStart, fresh.hardestStart) << text;
  EXPECT_EQ(found.cluster, fresh.cluster) << text;
  EXPECT_EQ(found.frozen, fresh.frozen) << text;
}

// Its blocks listed in another order, a slide or two away, and the set's hardest start: all the
// same set. Three slides away is beyond what is looked at.
TEST(SetAnalysesTest, FindsTheSetFromBoardsNearAStoredOne) {
  solver::BoardSolver solver;
  const Board stored = FromString("BBBCCKDDDoJKAAooJLHEEFFLHoIoooHoIGGo");
  SetAnalyses analyses;
  const solver::Analysis& kept = analyses.Store(stored, solver.Analyse(stored));
  ASSERT_GT(kept.hardest, 10);

  Board reordered = stored;
  std::swap(reordered.blocks[1], reordered.blocks.back());
  EXPECT_EQ(analyses.Find(reordered), &kept);

  const std::vector<HintInfor> path = solver.Solve(stored).steps;
  Board along = stored;
  for (std::size_t slides = 1; slides <= 3; ++slides) {
    ASSERT_TRUE(along.Apply(path[slides - 1]));
    EXPECT_EQ(analyses.Find(along), slides <= 2 ? &kept : nullptr) << slides << " slides";
  }
  SetAnalyses exact(0);
  const solver::Analysis& alone = exact.Store(stored, solver.Analyse(stored));
  EXPECT_EQ(exact.Find(reordered), &alone);
  along = stored;
  ASSERT_TRUE(along.Apply(path.front()));
  EXPECT_EQ(exact.Find(along), nullptr);

  // The hardest start is stored with the board, however far from it.
  EXPECT_EQ(analyses.Find(kept.hardestStart), &kept);
}

// Boards of the same blocks that cannot reach each other are other sets, even a slide apart on
// paper: the main block and a block of its shape in the exit row, in either order.
TEST(SetAnalysesTest, TellsSetsOfTheSameBlocksApart) {
  solver::BoardSolver solver;
  SetAnalyses analyses;
  const Board mainFirst = FromString("ooooooooooooAAooBBoooooooooooooooooo");
  analyses.Store(mainFirst, solver.Analyse(mainFirst));
  EXPECT_EQ(analyses.Find(FromString("ooooooooooooBBAAoooooooooooooooooooo")), nullptr);
  // D always covers column 2 of its row, so E stays above it or below it: nothing slides through.
  const Board above = FromString("ooEoooooEoooAAooooDDDFFooooooooooooo");
  analyses.Store(above, solver.Analyse(above));
  EXPECT_EQ(analyses.Find(FromString("ooooooooooooAAooooDDDFFoooEoooooEooo")), nullptr);
}

// Each block of a few boards put down anywhere along its line where it fits, as the generator's
// changes do: some of these boards share a set, some do not. Whatever is found must be what a search
// of the board itself says, field by field.
TEST(SetAnalysesTest, WhatIsFoundIsTheBoardsOwnAnalysis) {
  solver::BoardSolver solver;
  int found = 0;
  int searched = 0;
  for (const char* text : {"BBBCCKooHDDKAAHoJLGEEIJLGooIooGooIFF", "BBBCCKDDDoJKAAooJLHEEFFLHoIoooHoIGGo",
                           "ooEoooooEoooAAooooDDDFFooooooooooooo", "oBBoooCoooDoCAAoDoCEEooooooFFFoooooo"}) {
    SetAnalyses analyses;
    const Board start = FromString(text);
    for (std::size_t index = 1; index < start.blocks.size(); ++index) {
      Board board = start;
      const CellMask others = board.Taken(index);
      BoardBlock& block = board.blocks[index];
      for (block.pos = 0; block.pos <= block.MaxPos(); ++block.pos) {
        if ((block.Cells() & others) != 0) continue;
        const solver::Analysis fresh = solver.Analyse(board);
        if (const solver::Analysis* known = analyses.Find(board)) {
          ExpectSameAnalysis(*known, fresh, board);
          ++found;
        } else {
          analyses.Store(board, fresh);
          ++searched;
        }
      }
    }
  }
  // Some boards were found, and some sets besides the four boards' own were met.
  EXPECT_GT(found, 10);
  EXPECT_GT(searched, 4);
}

}  // namespace
}  // namespace exitrow::levels
