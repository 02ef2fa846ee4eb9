/*
 * Tests moves on 64-bit occupancy masks and prints boards as text, both worked out afresh from
 * each piece's axis, line and position. Apply writes only the moved piece's position, so there is
 * no stored grid to keep in step.
 */
#include "puzzle.h"

namespace exitrow::levels {

std::uint64_t Piece::MaskAt(int at) const {
  std::uint64_t mask = 0;
  for (int k = 0; k < length; ++k) {
    const int x = alongX ? at + k : line;
    const int y = alongX ? line : at + k;
    // The one must be 64 bits wide, since cell (5, 5) is bit 35.
    mask |= std::uint64_t{1} << (y * kBoardSize + x);
  }
  return mask;
}

bool Puzzle::Apply(const HintInfor& step) {
  int found = -1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].entry == step.blockIndex) found = static_cast<int>(i);
  }
  // A zero move would give direction -1 below and step away from its target.
  if (found < 0 || step.numberMove == 0) return false;
  Piece& piece = pieces[static_cast<std::size_t>(found)];
  const int target = piece.pos + step.numberMove;
  // Must precede the sweep: MaskAt checks no range, and x = 6 in row 0 would alias bit 6, cell (0,
  // 1).
  if (target < 0 || target > piece.MaxPos()) return false;
  std::uint64_t others = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The piece's own cells are left out because a one-cell move overlaps them.
    if (static_cast<int>(i) != found) others |= pieces[i].Mask();
  }
  // Every cell swept on the way must be free, not only the cells it ends on.
  const int dir = step.numberMove > 0 ? 1 : -1;
  for (int at = piece.pos + dir;; at += dir) {
    if (piece.MaskAt(at) & others) return false;
    if (at == target) break;
  }
  piece.pos = static_cast<std::int8_t>(target);
  return true;
}

std::string Puzzle::ToBoardString() const {
  std::string board(kBoardSize * kBoardSize, 'o');
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const char label = i == 0 ? 'A' : static_cast<char>('B' + (i - 1) % 25);
    for (int k = 0; k < piece.length; ++k) {
      const int x = piece.alongX ? piece.pos + k : piece.line;
      const int y = piece.alongX ? piece.line : piece.pos + k;
      // Rows flip because y grows upwards: cell (4, 3) lands at (5 - 3) * 6 + 4 = 16.
      board[static_cast<std::size_t>((kBoardSize - 1 - y) * kBoardSize + x)] = label;
    }
  }
  return board;
}

}  // namespace exitrow::levels
