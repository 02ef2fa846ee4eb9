// The blocks a row or column of a 6 × 6 board can hold, by their lengths from the low end (0: no
// more blocks). Blocks of a line never pass each other, so a line keeps its kind in every position
// its blocks can reach.
#pragma once

#include <array>

namespace exitrow::levels {

inline constexpr std::array<std::array<int, 3>, 7> kLineKinds{
    {{2, 0, 0}, {3, 0, 0}, {2, 2, 0}, {2, 3, 0}, {3, 2, 0}, {3, 3, 0}, {2, 2, 2}}};

}  // namespace exitrow::levels
