#pragma once

#include <tuple>
#include <utility>

namespace exitrow {

// One step of a level's stored solution: move block `blockIndex` by `numberMove` cells along its own
// axis (positive toward +x or +y).
struct HintInfor {
  int blockIndex = 0;
  int numberMove = 0;

  bool operator==(const HintInfor&) const = default;

  // The members of the hint text, in the order the writer emits them.
  static constexpr auto JsonMembers() {
    return std::make_tuple(std::pair{"blockIndex", &HintInfor::blockIndex},
                           std::pair{"numberMove", &HintInfor::numberMove});
  }
};

}  // namespace exitrow
