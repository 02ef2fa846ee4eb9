// A board as the player builds it in the editor: the main block stands in its row from the start, and
// every change that would make the board unplayable (off the board, onto another block, the main
// block out of its row or onto the exit) is refused, leaving the draft as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rules/board_rules.h"

namespace exitrow {
namespace solver {
class BoardSolver;
}

namespace boards {

class BoardDraft {
 public:
  // An empty board but for the main block at the left end of its row.
  BoardDraft();
  // A board read from a code (main block first).
  explicit BoardDraft(Board board) : board_(std::move(board)) {}

  // The board as it stands.
  const Board& Current() const { return board_; }
  // Whether `block` could stand where it says, blocks other than `except` staying put.
  bool Fits(const BoardBlock& block, std::size_t except = SIZE_MAX) const;
  // The block covering cell (x, y).
  std::optional<std::size_t> BlockAt(int x, int y) const;

  // A new block of length 2 or 3 with its origin at (x, y). The board holds 18 blocks at most.
  bool Add(int x, int y, bool alongX, int length);
  // The block's origin to (x, y), its shape unchanged; the main block moves along its row only.
  bool Move(std::size_t index, int x, int y);
  // Any block but the main one.
  bool Remove(std::size_t index);

 private:
  Board board_;
};

// What the solver says of a board, as the editor shows it.
struct Verdict {
  bool solvable = false;
  int moves = 0;           // optimal moves; 0 when not solvable
  std::size_t states = 0;  // positions reachable from this one, this one included
  // Blocks (indices into the board) that could be taken away without changing the optimal moves.
  std::vector<int> decoration;
  std::vector<HintInfor> steps;  // one optimal solution
  bool operator==(const Verdict&) const = default;
};

Verdict Judge(const Board& board, solver::BoardSolver& solver);

}  // namespace boards
}  // namespace exitrow
