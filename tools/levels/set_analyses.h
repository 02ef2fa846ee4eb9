// Whole-set analyses kept by board, for one climb of the generator.
//
// Everything an analysis tells (the set's size or that it is too large, its hardest distance and
// start, its name, whether a block is frozen) belongs to the set, not to the position it was asked
// for. So a board that was analysed before, or that lies a slide or two from a board that was,
// needs no search: it is in the same set. A climb tries the same few changes of its board again and
// again, which makes most of its analyses repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/rules/board_rules.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {

class SetAnalyses {
 public:
  // Boards up to `slides` moves from a stored one are found (0: only stored boards themselves).
  explicit SetAnalyses(int slides = 2) : slides_(slides) {}

  // The analysis of the set holding `board` when a stored board lies within the slides given above,
  // else null (its set may still be stored). Valid while this lives. The limit the analyses were made
  // with must not change between Store and Find.
  const solver::Analysis* Find(const Board& board);
  // Stores the analysis of the set holding `board` under it and under the set's hardest start.
  const solver::Analysis& Store(const Board& board, solver::Analysis analysis);

 private:
  // A board with its blocks in an order every position of its set shares (by axis, line, then
  // place along the line, which blocks of one line keep): the blocks' shapes in that order and
  // their places, 3 bits each.
  struct Layout {
    std::vector<std::size_t> order;  // the board's index of each block
    std::string shape;
    std::vector<BoardBlock> blocks;
    std::uint64_t places = 0;
  };
  static void Arrange(const Board& board, Layout& layout);
  void Keep(const Board& board, std::size_t analysis);

  int slides_;
  std::deque<solver::Analysis> analyses_;
  // By shape, each place key's analysis.
  std::unordered_map<std::string, std::unordered_map<std::uint64_t, std::size_t>> byShape_;
  // Scratch for Find, kept so that a search of the neighbourhood does not allocate.
  Layout layout_;
  std::vector<std::uint64_t> frontier_;
  std::vector<std::uint64_t> next_;
  std::unordered_set<std::uint64_t> seen_;
};

}  // namespace exitrow::levels
