// A board reduced to what the solver needs: each block's axis, the line it runs on, its length and
// its position along that line. Piece 0 is always the main block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hint_infor.h"

namespace exitrow::levels {

inline constexpr int kBoardSize = 6;
inline constexpr int kMainRow = 3;
// Origin column of the main block when it stands at the exit.
inline constexpr int kExitColumn = kBoardSize - 2;
// 36 cells hold at most 18 blocks of two cells.
inline constexpr int kMaxPieces = kBoardSize * kBoardSize / 2;

struct Piece {
  bool alongX = true;
  std::int8_t line = 0;    // the row of a block along x, the column of a block along y
  std::int8_t length = 2;  // 2 or 3
  std::int8_t pos = 0;     // origin along the block's own axis
  int entry = 0;           // index of the block in the level text

  int X() const { return alongX ? pos : line; }
  int Y() const { return alongX ? line : pos; }
  int Width() const { return alongX ? length : 1; }
  int Height() const { return alongX ? 1 : length; }
  int MaxPos() const { return kBoardSize - length; }
  // Cell bits, bit (y * 6 + x), of the piece at origin `at` along its axis.
  std::uint64_t MaskAt(int at) const;
  std::uint64_t Mask() const { return MaskAt(pos); }
};

struct Puzzle {
  std::vector<Piece> pieces;

  bool Solved() const { return !pieces.empty() && pieces[0].pos == kExitColumn; }
  // Applies one step; false, leaving the puzzle unchanged, when the step names no block, moves
  // nothing, leaves the board or passes through another block.
  bool Apply(const HintInfor& step);
  // 36 characters, top row first: 'o' empty, 'A' the main block, 'B'... the others in entry order.
  std::string ToBoardString() const;
};

}  // namespace exitrow::levels
