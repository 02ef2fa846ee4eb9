/*
 * Plays a board by keeping the starting position apart from the current one, with a history of
 * origins between them. Both ways to begin fill the start and then go through Replay, which copies
 * it and clears history and counter. Undo and SendBack restore a stored origin without asking the
 * board's rules again.
 */
#include "core/rules/play_session.h"

namespace exitrow {

void PlaySession::Begin(const Board& start) {
  start_.board = start;
  start_.fault = LevelFault::kNone;
  start_.error.clear();
  Replay();
}

const ParsedLevel& PlaySession::Begin(const std::vector<BlockInfor>& entries) {
  ReadBoard(entries, start_);
  Replay();
  return start_;
}

bool PlaySession::Apply(const HintInfor& step) {
  // Checked before the board changes, so a refused step leaves the position to read from.
  const auto index = static_cast<std::size_t>(step.blockIndex);
  if (step.blockIndex < 0 || index >= now_.blocks.size()) return false;
  const int from = now_.blocks[index].pos;
  if (!now_.Apply(step)) return false;
  history_.push_back({step.blockIndex, from, now_.blocks[index].pos});
  ++moves_;
  return true;
}

bool PlaySession::Undo() {
  if (history_.empty()) return false;
  // Copied, since pop_back destroys the element a reference would name.
  const PlayStep last = history_.back();
  history_.pop_back();
  now_.blocks[static_cast<std::size_t>(last.block)].pos = last.from;
  ++moves_;
  return true;
}

bool PlaySession::SendBack() {
  if (history_.empty()) return false;
  const PlayStep& last = history_.back();
  now_.blocks[static_cast<std::size_t>(last.block)].pos = last.from;
  return true;
}

bool PlaySession::Leave(bool counted) {
  if (now_.blocks.empty()) return false;
  BoardBlock& main = now_.blocks[0];
  if (main.pos != kExitColumn) {
    // The reach stops at the first taken cell: from column 0 with a block in column 3, max is 1
    // and the main block stays.
    if (now_.ReachOf(0).max != kExitColumn) return false;
    main.pos = kExitColumn;
  }
  if (counted) ++moves_;
  return true;
}

void PlaySession::Replay() {
  now_ = start_.board;
  history_.clear();
  moves_ = 0;
}

std::size_t PlaySession::Replay(const std::vector<HintInfor>& steps) {
  Replay();
  std::size_t applied = 0;
  while (applied < steps.size() && Apply(steps[applied])) ++applied;
  // Equals steps.size() only when no step was refused.
  return applied;
}

}  // namespace exitrow
