#include "core/boards/board_draft.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/boards/board_code.h"
#include "core/solver/board_solver.h"

namespace exitrow::boards {
namespace {

TEST(BoardDraft, StartsWithTheMainBlockAloneInItsRow) {
  const BoardDraft draft;
  ASSERT_EQ(draft.Current().blocks.size(), 1u);
  EXPECT_EQ(draft.Current().blocks[0], BoardBlock::At(0, kMainRow, true, kMainLength));
  solver::BoardSolver solver;
  const Verdict verdict = Judge(draft.Current(), solver);
  EXPECT_TRUE(verdict.solvable);
  EXPECT_EQ(verdict.moves, 1);
  EXPECT_EQ(verdict.states, 5u);  // the main block anywhere along its row
}

// The verdict after every change, as the editor shows it.
TEST(BoardDraft, VerdictFollowsEachChange) {
  BoardDraft draft;
  solver::BoardSolver solver;
  // An upright block across the way out: one move aside, then out.
  ASSERT_TRUE(draft.Add(4, 2, false, 2));
  Verdict verdict = Judge(draft.Current(), solver);
  EXPECT_EQ(verdict.moves, 2);
  EXPECT_TRUE(verdict.decoration.empty());
  // A block in a corner that nothing needs: decoration, marked as such.
  ASSERT_TRUE(draft.Add(0, 0, true, 3));
  verdict = Judge(draft.Current(), solver);
  EXPECT_EQ(verdict.moves, 2);
  EXPECT_EQ(verdict.decoration, std::vector<int>{2});
  // Move the corner block under the upright one: it now keeps it from going down, still aside.
  ASSERT_TRUE(draft.Move(2, 3, 1));
  // Shut the way up with a row of three above it: the upright block can go nowhere but down, which
  // the block below forbids until it moves.
  ASSERT_TRUE(draft.Add(3, 4, true, 3));
  verdict = Judge(draft.Current(), solver);
  EXPECT_TRUE(verdict.solvable);
  EXPECT_EQ(verdict.moves, 3);
  EXPECT_TRUE(verdict.decoration.empty());
  EXPECT_EQ(static_cast<int>(verdict.steps.size()), verdict.moves);
  // Removing the lower block lets the upright one drop at once again.
  ASSERT_TRUE(draft.Remove(2));
  EXPECT_EQ(Judge(draft.Current(), solver).moves, 2);
  // A full row over and a full row under a column of three in the way: never solvable.
  BoardDraft shut;
  for (const auto& [x, y, alongX, length] : std::vector<std::tuple<int, int, bool, int>>{
           {0, 5, true, 3}, {3, 5, true, 3}, {0, 1, true, 3}, {3, 1, true, 3}, {4, 2, false, 3}}) {
    ASSERT_TRUE(shut.Add(x, y, alongX, length));
  }
  verdict = Judge(shut.Current(), solver);
  EXPECT_FALSE(verdict.solvable);
  EXPECT_EQ(verdict.moves, 0);
  EXPECT_TRUE(verdict.decoration.empty());
}

TEST(BoardDraft, IllegalChangesAreRefusedAndChangeNothing) {
  BoardDraft draft;
  ASSERT_TRUE(draft.Add(2, 0, false, 3));  // block 1: column 2, rows 0-2
  const Board before = draft.Current();
  struct Case {
    const char* name;
    bool (*change)(BoardDraft&);
  };
  const std::vector<Case> cases = {
      {"off the right edge", [](BoardDraft& d) { return d.Add(5, 0, true, 2); }},
      {"off the top", [](BoardDraft& d) { return d.Add(0, 4, false, 3); }},
      {"below the board", [](BoardDraft& d) { return d.Add(0, -1, false, 2); }},
      {"length four", [](BoardDraft& d) { return d.Add(0, 0, true, 4); }},
      {"length one", [](BoardDraft& d) { return d.Add(0, 0, true, 1); }},
      {"onto the main block", [](BoardDraft& d) { return d.Add(1, 2, false, 2); }},
      {"onto another block", [](BoardDraft& d) { return d.Add(1, 1, true, 2); }},
      {"moved onto another", [](BoardDraft& d) { return d.Move(1, 1, 2); }},
      {"moved off the board", [](BoardDraft& d) { return d.Move(1, 2, 4); }},
      {"main out of its row", [](BoardDraft& d) { return d.Move(0, 0, 4); }},
      {"main onto the exit", [](BoardDraft& d) { return d.Move(0, 4, kMainRow); }},
      {"main removed", [](BoardDraft& d) { return d.Remove(0); }},
      {"no such block", [](BoardDraft& d) { return d.Remove(7) || d.Move(7, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.change(draft));
    EXPECT_EQ(draft.Current(), before);
  }
  // The main block slides along its row up to the cell before the exit.
  EXPECT_TRUE(draft.Move(0, 3, kMainRow));
  EXPECT_EQ(draft.BlockAt(4, kMainRow), 0u);
  EXPECT_EQ(draft.BlockAt(2, 1), 1u);
  EXPECT_EQ(draft.BlockAt(5, 5), std::nullopt);
}

TEST(BoardDraft, HoldsEighteenBlocksAtMost) {
  BoardDraft draft;
  // Rows of three two-cell blocks: the main row holds the main block and two more.
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; x += 2) {
      if (y == kMainRow && x == 0) continue;
      ASSERT_TRUE(draft.Add(x, y, true, 2)) << x << "," << y;
    }
  }
  EXPECT_EQ(draft.Current().blocks.size(), 18u);
  ASSERT_TRUE(draft.Remove(5));
  EXPECT_EQ(draft.Current().blocks.size(), 17u);
  // The code of a full board reads back.
  EXPECT_TRUE(ReadCode(CodeOf(draft.Current())).Ok());
}

}  // namespace
}  // namespace exitrow::boards
