#pragma once

#include <optional>
#include <string>

#include "core/level_data.h"

namespace exitrow {

// Checks a parsed level text as the board would lay it out: entry 0 is the main block (2 × 1, along
// x), the last entry stands for no block, and x or y above 5 count as 5. Refused are a list with no
// block to place, a main block outside row 3, a second main block, a block that is not 1 wide and 2
// or 3 long, a block that leaves the board and blocks that overlap. Returns what is wrong (one
// sentence, without naming the level), or nothing for a playable board. Changes nothing.
std::optional<std::string> ValidateLevel(const LevelData& level);

}  // namespace exitrow
