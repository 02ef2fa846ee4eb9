/*
 * Checks the 36-character text form of a board: six rows from the top down, each read left to
 * right, one letter per block and 'o' for an empty cell. ReadCode turns text into a board or into
 * a fault with a message, and CodeOf writes a board back as text. ReadPlayableCode also asks a
 * solver whether the main block can get out. Most bad texts here break one rule on an otherwise
 * good board, so the expected fault is unambiguous.
 */
#include "core/boards/board_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/solver/board_solver.h"

namespace exitrow::boards {
namespace {

// The hardest board of the public table, 51 moves.
constexpr const char* kHardest = "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo";

// The list is taken by value, so sorting leaves the caller's board with its main block first. Two
// blocks of a legal board cannot share direction, line and position without overlapping, so the
// order is unique.
std::vector<BoardBlock> Sorted(std::vector<BoardBlock> blocks) {
  std::sort(blocks.begin(), blocks.end(), [](const BoardBlock& a, const BoardBlock& b) {
    return std::tie(a.alongX, a.line, a.pos, a.length) < std::tie(b.alongX, b.line, b.pos, b.length);
  });
  return blocks;
}

TEST(BoardCode, PublicBoardReadsAndWritesBackToTheSameBlocks) {
  const CodeReading read = ReadCode(kHardest);
  ASSERT_TRUE(read.Ok()) << read.error;
  // The letters run from A to M, one block each. The third group of six, GHIAAM, puts 'A' in
  // columns 3 and 4, hence the start at 3 below.
  EXPECT_EQ(read.board.blocks.size(), 13u);
  EXPECT_EQ(read.board.blocks[0], BoardBlock::At(3, kMainRow, true, 2));  // 'A' first, whatever its letter order
  // Letters are labels: the code we write names the blocks in our order but holds the same board.
  const std::string ours = CodeOf(read.board);
  const CodeReading again = ReadCode(ours);
  ASSERT_TRUE(again.Ok()) << again.error;
  EXPECT_EQ(Sorted(again.board.blocks), Sorted(read.board.blocks));
  // After one rewrite the text is stable: reading our own code and writing it again must not
  // relabel the blocks.
  EXPECT_EQ(CodeOf(again.board), ours);
}

TEST(BoardCode, BlanksAroundAPastedCodeAreDropped) {
  const CodeReading read = ReadCode(std::string("  ") + kHardest + "\r\n");
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.board, ReadCode(kHardest).board);
}

TEST(BoardCode, BadCodesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string text;
    CodeFault fault;
    const char* saying;  // a part of the message
  };
  // Positions in messages count from 1: twelve 'o' precede the 'b', so it is character 13. A blank
  // between cells is counted, not dropped, which makes that text 37 long.
  const std::vector<Case> cases = {
      {"empty", "", CodeFault::kEmpty, "no board code"},
      {"blanks only", " \n\t", CodeFault::kEmpty, "no board code"},
      {"one cell short", std::string(kHardest).substr(1), CodeFault::kWrongLength, "this one has 35"},
      {"one cell over", std::string(kHardest) + "o", CodeFault::kWrongLength, "this one has 37"},
      {"a blank inside", "ooooooooooooAAoo oooooooooooooooooooo", CodeFault::kWrongLength, "has 37"},
      {"a whole page", std::string(5000, 'o'), CodeFault::kOversized, "too long"},
      {"lower-case letter", "oooooooooooobAAooooooooooooooooooooo", CodeFault::kBadCharacter, "Character 13 is 'b'"},
      {"dot for empty", "............AA......................", CodeFault::kBadCharacter, "Character 1 is '.'"},
      {"control character", std::string("ooooooooooooAAooo\x01oooooooooooooooooo"), CodeFault::kBadCharacter,
       "cannot be shown"},
      {"a wall", "xoooooooooooAAoooooooooooooooooooooo", CodeFault::kWall, "wall"},
      {"no main block", "ooooooooooooBBoooooooooooooooooooooo", CodeFault::kNoMain, "'A'"},
      {"bent block", "BBooooBoooooAAoooooooooooooooooooooo", CodeFault::kBadBlock, "'B'"},
      {"block of four", "BBBBooooooooAAoooooooooooooooooooooo", CodeFault::kBadBlock, "'B'"},
      {"letter in two places", "BBooBBooooooAAoooooooooooooooooooooo", CodeFault::kBadBlock, "'B'"},
      {"one-cell block", "BoooooooooooAAoooooooooooooooooooooo", CodeFault::kBadBlock, "'B'"},
      {"main upright", "ooooooAoooooAooooooooooooooooooooooo", CodeFault::kMainOffRow, "third row"},
      {"main in another row", "AAoooooooooooooooooooooooooooooooooo", CodeFault::kMainOffRow, "third row"},
      {"main of three", "ooooooooooooAAAooooooooooooooooooooo", CodeFault::kMainOffRow, "2 cells"},
      {"main at the exit", "ooooooooooooooooAAoooooooooooooooooo", CodeFault::kAlreadyWon, "already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CodeReading read = ReadCode(c.text);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_NE(read.error.find(c.saying), std::string::npos) << read.error;
    // A refused text must not leave a half-read board behind.
    EXPECT_TRUE(read.board.blocks.empty());
  }
}

TEST(BoardCode, PlayableCodeAsksTheSolver) {
  solver::BoardSolver solver;
  EXPECT_TRUE(ReadPlayableCode(kHardest, solver).Ok());
  // A column of three blocks the main block's way in column 4, each pinned by a full row: never free.
  const CodeReading shut = ReadPlayableCode(
      "CCCDDD"
      "ooooBo"
      "AAooBo"
      "ooooBo"
      "EEEFFF"
      "oooooo",
      solver);
  // The block of three clears the main row only by dropping to rows 0 to 2, and EEEFFF fills row 1
  // with no room to slide.
  EXPECT_EQ(shut.fault, CodeFault::kUnsolvable);
  EXPECT_NE(shut.error.find("cannot be solved"), std::string::npos);
  // Form faults come before the solver is asked.
  EXPECT_EQ(ReadPlayableCode("", solver).fault, CodeFault::kEmpty);
}

}  // namespace
}  // namespace exitrow::boards
