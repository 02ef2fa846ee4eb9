// The catalogue's walk (tools/levels/board_catalogue.cpp) as it stood before its walk was made
// faster, kept unchanged but for its output as the enumerate benchmark's reference, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/rules/board_rules.h"

namespace exitrow::levels::reference::today_catalogue {

struct Options {
  int minMoves = 1;
  int maxBlocks = kMaxBoardBlocks;
  // Only parts sampleOffset, sampleOffset + sampleEvery, ... of the walk.
  std::size_t sampleEvery = 1;
  std::size_t sampleOffset = 0;
};

// A set written: its start with the blocks in walk order (the main block first), not in the order
// of its 36-character form.
struct Set {
  Board start;
  int moves = 0;
  std::size_t states = 0;
  std::vector<std::uint32_t> histogram;
};

struct Summary {
  std::uint64_t positions = 0;
  std::uint64_t sets = 0;
  std::uint64_t solvable = 0;
  std::uint64_t written = 0;
  std::uint64_t notFirstStart = 0;
};

Summary Enumerate(const Options& options, const std::function<void(const Set&)>& write);

}  // namespace exitrow::levels::reference::today_catalogue
