// A play of one board as a value: where it started, where it stands, the steps that led there, the
// move counter as the player sees it and whether it is solved. The game's board turns drags into its
// steps and lays its blocks out from it; the level tools can walk a solution through it the same way.
// Standard library only.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rules/block_infor.h"
#include "core/rules/board_rules.h"
#include "core/rules/hint_infor.h"

namespace exitrow {

// One step of the history: block `block` went from origin `from` to origin `to` along its axis.
struct PlayStep {
  int block = 0;
  int from = 0;
  int to = 0;

  // The step in the form of a hint text's entry.
  HintInfor AsHint() const { return {block, to - from}; }
  bool operator==(const PlayStep&) const = default;
};

class PlaySession {
 public:
  // Room for a long attempt, so that counted moves do not grow the history while play goes on.
  PlaySession() { history_.reserve(64); }
  explicit PlaySession(const Board& start) : PlaySession() { Begin(start); }

  // Starts a play of `start`: nothing done yet, no move counted.
  void Begin(const Board& start);
  // Reads the level's block list as the board lays it out (ReadBoard) and starts a play of it; a
  // refused list leaves an empty board. The result says why a list was refused. The session's room
  // is reused, so starting play after play allocates nothing once it has held the largest board.
  const ParsedLevel& Begin(const std::vector<BlockInfor>& entries);

  const Board& Start() const { return start_.board; }
  const Board& Now() const { return now_; }
  // The steps still to be undone, oldest first.
  const std::vector<PlayStep>& History() const { return history_; }
  // Counted moves since the start: every step and every undo counts one.
  int Moves() const { return moves_; }
  // The main block stands at the exit.
  bool Solved() const { return now_.Solved(); }
  // Nothing but the main block stands in the exit's two cells.
  bool ExitOpen() const { return ExitFree(now_.Taken(0)); }

  // The player's move: applies the step by the board's rules, counts it and keeps it for undo. False,
  // changing nothing, when the rules refuse it (see Board::Apply).
  bool Apply(const HintInfor& step);
  // Takes the last step back; an undo counts as a move too. False when there is nothing to undo.
  bool Undo();
  // The last step's block goes back to where that step began, as a hint does with a drop that misses
  // its mark: the step stays counted and kept, so undoing it later moves nothing. False when there is
  // no step.
  bool SendBack();
  // The main block leaves through the open exit: it slides on to the exit along its row. Nothing is
  // kept for undo, the level being over; `counted` says whether the leaving is itself the move (a
  // drag that carried the block out before it was let go) rather than the end of a counted one. False,
  // changing nothing, when the way to the exit is not free.
  bool Leave(bool counted);
  // Back to the start: the history forgotten, the counter at 0.
  void Replay();
  // Back to the start, then the steps in order, each counted and kept as the player's moves; stops at
  // the first step the rules refuse. Returns how many steps were applied.
  std::size_t Replay(const std::vector<HintInfor>& steps);

 private:
  ParsedLevel start_;
  Board now_;
  std::vector<PlayStep> history_;
  int moves_ = 0;
};

}  // namespace exitrow
