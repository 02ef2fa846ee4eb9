#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace exitrow {

// One entry of the title data's "LevelBlocks".
struct LevelBlock {
  int level = 0;
  int diamonds = 0;
};

// The parsed "LevelBlocks" value. Kept for lookup; nothing in the game consults it.
struct Root {
  std::optional<std::vector<LevelBlock>> level_block;  // unset when the JSON had no such member

  // Member names match without regard to letter case; other members are ignored, a missing number
  // reads as 0. Throws TitleDataFormatError when the text is not JSON of this shape.
  static Root FromJson(std::string_view text);
};

}  // namespace exitrow
