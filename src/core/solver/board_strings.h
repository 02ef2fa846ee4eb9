// Boards written as 36 characters, top row first ('o' empty, 'A' the main block, any
// other upper-case letter a block), as the public puzzle table and the catalogue write them, turned
// into block lists the way a level text holds them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/rules/block_infor.h"

namespace exitrow::solver {

// The main block first, then the other blocks in order of their first cell, then the closing entry
// that stands for no block. Empty when a letter's cells are not one straight run.
std::optional<std::vector<BlockInfor>> BlocksFromBoardString(std::string_view board);

}  // namespace exitrow::solver
