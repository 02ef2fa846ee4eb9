/*
 * Edits a board one block at a time and has the solver judge the result. Adding and moving both
 * build a candidate block and store it only once Fits accepts it, so a refusal changes nothing.
 * Blocks are addressed by their index in the board, with index 0 the main block.
 */
#include "core/boards/board_draft.h"

#include "core/solver/board_solver.h"

namespace exitrow::boards {

BoardDraft::BoardDraft() { board_.blocks.push_back(BoardBlock::At(0, kMainRow, true, kMainLength)); }

bool BoardDraft::Fits(const BoardBlock& block, std::size_t except) const {
  if (block.length != 2 && block.length != 3) return false;
  if (block.line < 0 || block.line >= kBoardSize || block.pos < 0 || block.pos > block.MaxPos()) return false;
  // An `except` of 0 means the main block itself is being tested, so the exit row rules apply; Add
  // passes no index and skips them.
  if (except == 0 && (!block.alongX || block.line != kMainRow || block.pos >= kExitColumn)) return false;
  return (board_.Taken(except) & block.Cells()) == 0;
}

std::optional<std::size_t> BoardDraft::BlockAt(int x, int y) const {
  if (!OnBoard(x, y)) return std::nullopt;
  for (std::size_t i = 0; i < board_.blocks.size(); ++i) {
    if ((board_.blocks[i].Cells() & CellBit(x, y)) != 0) return i;
  }
  return std::nullopt;
}

bool BoardDraft::Add(int x, int y, bool alongX, int length) {
  if (board_.blocks.size() >= static_cast<std::size_t>(kMaxBoardBlocks)) return false;
  const BoardBlock block = BoardBlock::At(x, y, alongX, length);
  if (!Fits(block)) return false;
  board_.blocks.push_back(block);
  return true;
}

bool BoardDraft::Move(std::size_t index, int x, int y) {
  if (index >= board_.blocks.size()) return false;
  const BoardBlock& now = board_.blocks[index];
  const BoardBlock moved = BoardBlock::At(x, y, now.alongX, now.length);
  if (!Fits(moved, index)) return false;
  board_.blocks[index] = moved;
  return true;
}

bool BoardDraft::Remove(std::size_t index) {
  // Erasing shifts each later block down by one, so indices held from before, such as one from
  // BlockAt, must be looked up again.
  if (index == 0 || index >= board_.blocks.size()) return false;
  board_.blocks.erase(board_.blocks.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

Verdict Judge(const Board& board, solver::BoardSolver& solver) {
  solver::SolveResult result = solver.Solve(board);
  Verdict verdict;
  verdict.solvable = result.solvable;
  verdict.moves = result.moves;
  verdict.states = result.states;
  verdict.steps = std::move(result.steps);
  // Decoration is measured against the optimal move count, which exists only for a solvable board.
  if (verdict.solvable) verdict.decoration = solver.DecorationBlocks(board, verdict.moves);
  return verdict;
}

}  // namespace exitrow::boards
