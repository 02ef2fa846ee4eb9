#pragma once

#include <string>
#include <vector>

#include "core/rules/block_infor.h"

namespace exitrow {

// The parsed level text. Entry 0 is the main block; the last entry stands for no block and is never
// placed on the board.
struct LevelData {
  std::vector<BlockInfor> blockInfors;

  // The list written back in the level text format (compact, members in order).
  std::string GetData() const;
};

}  // namespace exitrow
