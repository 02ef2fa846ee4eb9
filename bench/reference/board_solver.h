// The solver as it was before the line tables, kept unchanged as the benchmark's reference.
// Exact breadth-first solver over packed board keys.
//
// A key holds 3 bits per block: its position along its own axis, blocks in a canonical order (the
// main block first, then by axis, line and position; blocks sharing a line never pass each other,
// so the order is the same in every position of a set of mutually reachable positions). The
// smallest key of such a set together with the blocks' shapes in that order names the set: two
// levels share a set exactly when their ClusterIds are equal.
//
// The solver keeps its buffers between calls; a search allocates only when it needs more room than
// any search before it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rules/board_rules.h"
#include "reference/key_set.h"

namespace exitrow::levels::reference {

struct ClusterId {
  std::string shape;  // one byte per block: axis, line and length
  std::uint64_t minKey = 0;
  auto operator<=>(const ClusterId&) const = default;
  std::string ToString() const;
};

struct SolveResult {
  bool solvable = false;
  int moves = 0;           // optimal number of moves; 0 when unsolvable
  std::size_t states = 0;  // positions reachable from the start, the start and solved ones included
  std::vector<HintInfor> steps;
  ClusterId cluster;
};

struct Analysis {
  std::size_t states = 0;
  int hardest = -1;    // greatest distance to the nearest solved position; -1 when none is solved
  Board hardestStart;  // the smallest key among the positions at that distance, blocks in canonical order
  ClusterId cluster;
  bool tooLarge = false;  // the set grew past the limit given to Analyse; nothing else is filled
};

class BoardSolver {
 public:
  // The puzzle must be valid: blocks on the board, no overlap, piece 0 the main block in row 3
  // (LevelText::Parse checks all of it). An empty board or one of more than 18 blocks throws
  // std::invalid_argument.
  SolveResult Solve(const Board& puzzle);

  // Whole-set analysis: every position reachable from the puzzle and its distance to the nearest
  // solved position, by a breadth-first search from all solved positions at once.
  // Gives up on sets larger than `limit` positions.
  Analysis Analyse(const Board& puzzle, std::size_t limit = SIZE_MAX);

  // After Analyse: the positions of the set in search order and their distances (-1: unsolvable).
  std::size_t AnalysedStates() const { return queue_.size(); }
  int DistanceAt(std::size_t index) const;

  // Positions visited by every search of this solver so far.
  std::uint64_t ExploredStates() const { return explored_; }
  // The blocks of a position in the solver's canonical order.
  Board PuzzleAt(std::size_t index) const { return Decode(queue_[index]); }

 private:
  void Prepare(const Board& puzzle);
  // Breadth-first search from the start key over the whole set, recording each position's parent.
  // Returns the index in queue_ of the first solved position found, or -1. Stops early, leaving
  // more than `limit` positions in queue_, when the set is larger than that. With `links`, also
  // records every position's neighbours (by index) in edges_, from edgeStart_[i] to edgeStart_[i + 1].
  std::ptrdiff_t Explore(std::size_t limit, bool links);
  Board Decode(std::uint64_t key) const;
  ClusterId Cluster() const;

  template <typename Visit>
  void ForEachNeighbour(std::uint64_t key, Visit&& visit) const;

  std::vector<BoardBlock> pieces_;  // canonical order
  std::vector<int> entries_;        // the puzzle's index of each piece of pieces_
  int count_ = 0;
  // Per piece and position: its cells row by row (bit y * 6 + x) and column by column (bit x * 6 + y).
  std::uint64_t rowMasks_[kMaxBoardBlocks][8] = {};
  std::uint64_t columnMasks_[kMaxBoardBlocks][8] = {};
  // Per piece: whether it runs along a row, the shift of its line in the matching mask, its length.
  bool alongX_[kMaxBoardBlocks] = {};
  int lineShift_[kMaxBoardBlocks] = {};
  int length_[kMaxBoardBlocks] = {};
  std::uint64_t startKey_ = 0;
  std::uint64_t explored_ = 0;

  KeySet seen_;
  std::vector<std::uint64_t> queue_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> edges_;
  std::vector<std::uint32_t> edgeStart_;
  std::vector<std::uint16_t> distance_;
  std::vector<std::uint32_t> frontier_;
};

}  // namespace exitrow::levels::reference
