// The line rules as the previous solver (today_solver.cpp) read them, kept with it.
// Rows and columns of a 6 × 6 board, as the move searches see them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/rules/board_rules.h"

namespace exitrow::solver::today {

// The blocks a line can hold, by their lengths from the low end (0: no more blocks). Blocks of a
// line never pass each other, so a line keeps its kind in every position its blocks can reach.
using LineKind = std::array<int, 3>;
inline constexpr std::array<LineKind, 7> kLineKinds{
    {{2, 0, 0}, {3, 0, 0}, {2, 2, 0}, {2, 3, 0}, {3, 2, 0}, {3, 3, 0}, {2, 2, 2}}};

// Where a line's blocks stand: each block's first cell from the line's low end, in the kind's order.
using LinePlacement = std::array<int, 3>;

// The cells of a block of `length` from cell `pos` on, bit k for the line's cell k.
constexpr unsigned LineCells(int length, int pos) { return ((1u << length) - 1) << pos; }

constexpr unsigned LineCells(const LineKind& lengths, const LinePlacement& at) {
  unsigned cells = 0;
  for (std::size_t k = 0; k < lengths.size() && lengths[k] > 0; ++k) cells |= LineCells(lengths[k], at[k]);
  return cells;
}

// How many blocks a line of the kind holds.
constexpr int BlockCount(const LineKind& lengths) {
  int count = 0;
  while (count < static_cast<int>(lengths.size()) && lengths[static_cast<std::size_t>(count)] > 0) ++count;
  return count;
}

namespace line_detail {
template <typename OnPlacement>
void Place(const LineKind& lengths, LinePlacement& at, std::size_t k, int from, OnPlacement& onPlacement) {
  if (k == lengths.size() || lengths[k] == 0) {
    onPlacement(static_cast<const LinePlacement&>(at));
    return;
  }
  for (int pos = from; pos + lengths[k] <= kBoardSize; ++pos) {
    at[k] = pos;
    Place(lengths, at, k + 1, pos + lengths[k], onPlacement);
  }
}
}  // namespace line_detail

// Every way the kind's blocks can stand along a line, ordered by the first block's place, then the
// second's: onPlacement(at) for each.
template <typename OnPlacement>
void ForEachPlacement(const LineKind& lengths, OnPlacement&& onPlacement) {
  LinePlacement at{};
  line_detail::Place(lengths, at, 0, 0, onPlacement);
}

// Every move along a line whose blocks stand at `at` while the blocks crossing it take the cells
// `crossing`: onMove(block, to) for each block from the low end, to each place it can slide to,
// first those below it from the lowest up, then those above it from the nearest up. Of equally
// short solutions the solver finds the first in this order.
template <typename OnMove>
constexpr void ForEachLineMove(const LineKind& lengths, const LinePlacement& at, unsigned crossing, OnMove&& onMove) {
  const unsigned taken = LineCells(lengths, at) | crossing;
  for (std::size_t k = 0; k < lengths.size() && lengths[k] > 0; ++k) {
    const unsigned others = taken & ~LineCells(lengths[k], at[k]);
    const auto free = [&](int to) { return (others & LineCells(lengths[k], to)) == 0; };
    int lowest = at[k];
    while (lowest > 0 && free(lowest - 1)) --lowest;
    for (int to = lowest; to < at[k]; ++to) onMove(k, to);
    for (int to = at[k] + 1; to + lengths[k] <= kBoardSize && free(to); ++to) onMove(k, to);
  }
}

// Bits 6 apart, from `shift` on, gathered into 6 bits (bit k from bit shift + 6 k): one line of the
// crossing axis's occupancy. One multiplication does it; its partial products never meet.
inline unsigned GatherLine(std::uint64_t cells, int shift) {
  constexpr std::uint64_t kStrideBits = 0x041041041ull;
  constexpr std::uint64_t kGather =
      (1ull << 30) | (1ull << 25) | (1ull << 20) | (1ull << 15) | (1ull << 10) | (1ull << 5);
  return static_cast<unsigned>((((cells >> shift) & kStrideBits) * kGather) >> 30) & 63;
}

}  // namespace exitrow::solver::today
