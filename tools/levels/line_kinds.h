// Rows and columns of a 6 × 6 board, as the move searches see them.
#pragma once

#include <array>
#include <cstdint>

namespace exitrow::levels {

// The blocks a line can hold, by their lengths from the low end (0: no more blocks). Blocks of a
// line never pass each other, so a line keeps its kind in every position its blocks can reach.
inline constexpr std::array<std::array<int, 3>, 7> kLineKinds{
    {{2, 0, 0}, {3, 0, 0}, {2, 2, 0}, {2, 3, 0}, {3, 2, 0}, {3, 3, 0}, {2, 2, 2}}};

// Bits 6 apart, from `shift` on, gathered into 6 bits (bit k from bit shift + 6 k): one line of the
// crossing axis's occupancy. One multiplication does it; its partial products never meet.
inline unsigned GatherLine(std::uint64_t cells, int shift) {
  constexpr std::uint64_t kStrideBits = 0x041041041ull;
  constexpr std::uint64_t kGather =
      (1ull << 30) | (1ull << 25) | (1ull << 20) | (1ull << 15) | (1ull << 10) | (1ull << 5);
  return static_cast<unsigned>((((cells >> shift) & kStrideBits) * kGather) >> 30) & 63;
}

}  // namespace exitrow::levels
