// The board's rules, once, for the game and the level tools alike: the board and its blocks, reading
// a level's block list as the game lays it out, how far a block can slide, a step of a solution and
// the solved test. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rules/block_infor.h"
#include "core/rules/hint_infor.h"

namespace exitrow {

// The board is 6 × 6 cells; cell (x, y) lies at world (x, y, 0), x to the right and y upward.
inline constexpr int kBoardSize = 6;
// The main block lies along x in this row and leaves through its right-hand edge.
inline constexpr int kMainRow = 3;
inline constexpr int kMainLength = 2;
// Origin column of the main block standing at the exit.
inline constexpr int kExitColumn = kBoardSize - kMainLength;
// 36 cells hold at most 18 blocks of two cells.
inline constexpr int kMaxBoardBlocks = kBoardSize * kBoardSize / 2;

// A set of cells as bits, bit y * 6 + x.
using CellMask = std::uint64_t;
constexpr CellMask CellBit(int x, int y) { return CellMask{1} << (y * kBoardSize + x); }
constexpr bool OnBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }

// One block reduced to what the rules need.
struct BoardBlock {
  bool alongX = true;
  int line = 0;    // the row of a block along x, the column of a block along y
  int length = 2;  // 2 or 3
  int pos = 0;     // origin along the block's own axis

  static BoardBlock At(int x, int y, bool alongX, int length) {
    return {alongX, alongX ? y : x, length, alongX ? x : y};
  }
  int X() const { return alongX ? pos : line; }
  int Y() const { return alongX ? line : pos; }
  int Width() const { return alongX ? length : 1; }
  int Height() const { return alongX ? 1 : length; }
  int MaxPos() const { return kBoardSize - length; }
  // The cells the block covers with its origin at `at` along its axis; cells off the board are left
  // out.
  CellMask CellsAt(int at) const;
  CellMask Cells() const { return CellsAt(pos); }

  bool operator==(const BoardBlock&) const = default;
};

// The lowest and highest origin along a block's axis that it can slide to from where it stands.
struct Reach {
  int min = 0;
  int max = 0;
  bool operator==(const Reach&) const = default;
};

// Reach of `block` given the occupied cells `taken`, scanning outward from its ends to the first
// occupied cell or the edge. The block's own span is never looked at, so `taken` may hold it.
Reach ReachOf(const BoardBlock& block, CellMask taken);

// Whether nothing in `others` (the cells of every block but the main one) stands where the main
// block stands at the exit: columns 4 and 5 of row 3.
constexpr bool ExitFree(CellMask others) {
  return (others & (CellBit(kExitColumn, kMainRow) | CellBit(kExitColumn + 1, kMainRow))) == 0;
}

struct Board {
  // In the order of the level text's entries, so a hint step's blockIndex indexes it; block 0 is the
  // main block.
  std::vector<BoardBlock> blocks;

  // The cells of every block, or of every block but `except`.
  CellMask Taken(std::size_t except = SIZE_MAX) const;
  Reach ReachOf(std::size_t index) const;
  // Applies one step; false, leaving the board unchanged, when the step names no block, moves
  // nothing, or would carry the block off the board or through another block.
  bool Apply(const HintInfor& step);
  // The main block stands at the exit.
  bool Solved() const { return !blocks.empty() && blocks[0].pos == kExitColumn; }
  // The block list of the board in level-text form, entries in block order, closed by the entry that
  // stands for no block.
  std::vector<BlockInfor> ToBlockList() const;
  // 36 characters, top row first: 'o' empty, 'A' the main block, 'B'... the others in order.
  std::string ToBoardString() const;

  bool operator==(const Board&) const = default;
};

// Why a block list is not a playable level, one reason per kind.
enum class LevelFault {
  kNone,
  kUnreadable,  // the text is not a block list at all (said by the text reader)
  kNoBlock,     // no entry but the closing one
  kSecondMain,  // an entry after the first is marked as the main block
  kMainOffRow,  // the main block is not in the exit row
  kBadShape,    // not 1 cell wide and 2 or 3 long
  kOffBoard,    // not wholly on the board
  kOverlap,     // two blocks share a cell
  kAlreadyWon,  // the main block already stands at the exit: nothing to solve
};

struct ParsedLevel {
  Board board;  // empty unless the level is playable
  LevelFault fault = LevelFault::kNone;
  std::string error;  // one sentence naming what is wrong, without naming the level; empty when playable
  bool Ok() const { return fault == LevelFault::kNone; }
};

// Reads a level's block list as the board lays it out: entry 0 is the main block whatever its flag
// and stored size say (2 × 1 along x), the last entry stands for no block and is never looked at, and
// a coordinate above 5 counts as 5. Changes nothing.
ParsedLevel ReadBoard(const std::vector<BlockInfor>& entries);
// The same into `parsed`, whose room for blocks is reused.
void ReadBoard(const std::vector<BlockInfor>& entries, ParsedLevel& parsed);

}  // namespace exitrow
