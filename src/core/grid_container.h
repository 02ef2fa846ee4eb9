#pragma once

#include <vector>

namespace eng {
class GameObject;
}

namespace exitrow {

// The board is 6 × 6 cells; cell (x, y) lies at world (x, y, 0).
inline constexpr int kBoardSize = 6;

// One row of the occupancy grid, indexed by x. An entry is null or the box (one-cell part) of the
// block that covers the cell. The row is sized once and only ever cleared and refilled.
struct GridContainer {
  std::vector<eng::GameObject*> grids = std::vector<eng::GameObject*>(kBoardSize, nullptr);
};

}  // namespace exitrow
