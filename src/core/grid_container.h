#pragma once

#include <vector>

#include "core/rules/board_rules.h"

namespace eng {
class GameObject;
}

namespace exitrow {

// One row of the occupancy grid, indexed by x. An entry is null or the box (one-cell part) of the
// block that covers the cell. The row is sized once and only ever cleared and refilled.
struct GridContainer {
  std::vector<eng::GameObject*> grids = std::vector<eng::GameObject*>(kBoardSize, nullptr);
};

}  // namespace exitrow
