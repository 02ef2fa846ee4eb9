// The board's rules that the game and the level tools share: reading a block list, reach, a step
// and the solved test.
#include "core/rules/board_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exitrow {
namespace {

BlockInfor Main(int x) { return {true, x, 3, 2, 1}; }
BlockInfor AlongX(int x, int y, int length = 2) { return {false, x, y, length, 1}; }
BlockInfor AlongY(int x, int y, int length = 2) { return {false, x, y, 1, length}; }

TEST(ReadBoard, RefusesBoardsThatCannotBePlayedWithOneReasonEach) {
  struct Case {
    const char* name;
    std::vector<BlockInfor> blocks;  // the closing entry is added
    LevelFault fault;
    const char* error;  // the whole sentence; nullptr when accepted
  };
  BlockInfor secondMain = AlongX(0, 0);
  secondMain.blockMain = true;
  const Case cases[] = {
      {"ordinary board", {Main(0), AlongY(2, 2), AlongX(3, 0, 3)}, LevelFault::kNone, nullptr},
      {"coordinates above 5 are lowered first", {Main(0), AlongY(9, 0)}, LevelFault::kNone, nullptr},
      {"main stored as 3 x 1 still covers 2 cells", {{true, 3, 3, 3, 1}, AlongY(5, 2)}, LevelFault::kNone, nullptr},
      {"entry 0 is the main block whatever its flag", {{false, 1, 3, 1, 2}}, LevelFault::kNone, nullptr},
      {"overlap", {Main(0), AlongY(1, 2)}, LevelFault::kOverlap, "blocks 0 and 1 overlap at cell (1, 3)"},
      {"overlap of two ordinary blocks",
       {Main(0), AlongX(2, 0, 3), AlongY(4, 0)},
       LevelFault::kOverlap,
       "blocks 1 and 2 overlap at cell (4, 0)"},
      {"past the right edge", {Main(0), AlongX(4, 0, 3)}, LevelFault::kOffBoard, "block 1 at (4, 0) leaves the board"},
      {"past the top after lowering",
       {Main(0), AlongY(0, 7)},
       LevelFault::kOffBoard,
       "block 1 at (0, 5) leaves the board"},
      {"negative", {Main(0), AlongX(-1, 0)}, LevelFault::kOffBoard, "block 1 at (-1, 0) leaves the board"},
      {"main past the edge", {Main(5)}, LevelFault::kOffBoard, "block 0 at (5, 3) leaves the board"},
      {"main not in row 3",
       {{true, 0, 2, 2, 1}},
       LevelFault::kMainOffRow,
       "the main block (entry 0) is in row 2, not in row 3 where the exit is"},
      {"second main",
       {Main(0), secondMain},
       LevelFault::kSecondMain,
       "entry 1 is marked as the main block; only entry 0 is"},
      {"square block",
       {Main(0), {false, 0, 0, 2, 2}},
       LevelFault::kBadShape,
       "block 1 is 2 x 2; a block is 1 cell wide and 2 or 3 long"},
      {"one cell",
       {Main(0), {false, 0, 0, 1, 1}},
       LevelFault::kBadShape,
       "block 1 is 1 x 1; a block is 1 cell wide and 2 or 3 long"},
      {"four long",
       {Main(0), AlongX(0, 0, 4)},
       LevelFault::kBadShape,
       "block 1 is 4 x 1; a block is 1 cell wide and 2 or 3 long"},
      {"already at the exit",
       {Main(4), AlongY(0, 0)},
       LevelFault::kAlreadyWon,
       "the main block (entry 0) already stands at the exit, so there is nothing to solve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BlockInfor> entries = c.blocks;
    entries.push_back(BlockInfor{});
    const ParsedLevel parsed = ReadBoard(entries);
    EXPECT_EQ(parsed.fault, c.fault);
    if (c.error == nullptr) {
      EXPECT_TRUE(parsed.Ok()) << parsed.error;
      EXPECT_EQ(parsed.board.blocks.size(), c.blocks.size());
    } else {
      EXPECT_EQ(parsed.error, c.error);
      EXPECT_TRUE(parsed.board.blocks.empty());
    }
  }
}

TEST(ReadBoard, ReadsTheBoardAsTheGameLaysItOut) {
  // The main block is 2 × 1 along x whatever is stored; a column above 5 is 5; the closing entry is
  // never looked at, even when it would overlap.
  const ParsedLevel parsed = ReadBoard({{false, 1, 3, 3, 1}, AlongY(7, 0, 3), Main(1)});
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  ASSERT_EQ(parsed.board.blocks.size(), 2u);
  EXPECT_EQ(parsed.board.blocks[0], BoardBlock::At(1, 3, true, 2));
  EXPECT_EQ(parsed.board.blocks[1], BoardBlock::At(5, 0, false, 3));
  EXPECT_EQ(parsed.board.ToBlockList(), (std::vector<BlockInfor>{{true, 1, 3, 2, 1}, {false, 5, 0, 1, 3}, {}}));

  // A list without one block to place.
  EXPECT_EQ(ReadBoard({}).fault, LevelFault::kNoBlock);
  EXPECT_EQ(ReadBoard({Main(0)}).error, "it has 1 entries and so no block to place (the last entry is never placed)");
}

//   row 3 . A A . B .     A: main block (1, 3); B: along y (4, 2) length 3
//   row 2 . . . . B .     C: along x (0, 0) length 3
//   row 0 C C C . . .
Board SmallBoard() { return ReadBoard({Main(1), AlongY(4, 2, 3), AlongX(0, 0, 3), {}}).board; }

TEST(Board, ReachStepsAndTheSolvedTest) {
  Board board = SmallBoard();
  EXPECT_EQ(board.ReachOf(0), (Reach{0, 2}));
  EXPECT_EQ(board.ReachOf(1), (Reach{0, 3}));
  EXPECT_EQ(board.ReachOf(2), (Reach{0, 3}));
  // The block's own cells in `taken` are never looked at.
  EXPECT_EQ(ReachOf(board.blocks[0], board.Taken()), board.ReachOf(0));
  EXPECT_FALSE(ExitFree(board.Taken(0)));

  struct Refused {
    const char* name;
    HintInfor step;
  };
  for (const Refused& refused :
       {Refused{"through block 1", {0, 3}}, Refused{"off the board", {2, -1}}, Refused{"nothing moves", {1, 0}},
        Refused{"no such block", {3, 1}}, Refused{"negative index", {-1, 1}}}) {
    SCOPED_TRACE(refused.name);
    const Board before = board;
    EXPECT_FALSE(board.Apply(refused.step));
    EXPECT_EQ(board, before);
  }

  // B down to rows 0 … 2 frees the exit and leaves C one cell to its right.
  ASSERT_TRUE(board.Apply({1, -2}));
  EXPECT_EQ(board.blocks[1].Y(), 0);
  EXPECT_EQ(board.ReachOf(2), (Reach{0, 1}));
  EXPECT_FALSE(board.Apply({2, 2}));
  EXPECT_TRUE(ExitFree(board.Taken(0)));
  EXPECT_FALSE(board.Solved());
  ASSERT_TRUE(board.Apply({0, 3}));
  EXPECT_TRUE(board.Solved());
  EXPECT_EQ(board.ToBoardString(),
            "oooooo"
            "oooooo"
            "ooooAA"
            "ooooBo"
            "ooooBo"
            "CCCoBo");
}

}  // namespace
}  // namespace exitrow
