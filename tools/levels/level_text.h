// Level and hint texts as the level tools see them: checked, turned into a Puzzle, and written back
// in the shipped format. Parsing goes through the game's own JsonHelper so the tools read exactly
// what the game reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/block_infor.h"
#include "core/hint_infor.h"
#include "puzzle.h"

namespace exitrow::levels {

struct ParsedLevel {
  Puzzle puzzle;
  std::string error;  // empty when the text is a valid level
  bool Ok() const { return error.empty(); }
};

struct ParsedHints {
  std::vector<HintInfor> hints;
  std::string error;
  bool Ok() const { return error.empty(); }
};

class LevelText {
 public:
  // A valid level: entry 0 the main block, 2 × 1 along x in row 3 and not at the exit; every other
  // entry but the last a block 1 wide and 2 or 3 long, wholly on the board, overlapping none. The
  // last entry stands for no block and is not looked at.
  static ParsedLevel Parse(std::string_view text);
  static ParsedLevel FromBlocks(const std::vector<BlockInfor>& blocks);

  // The block list of a puzzle, pieces in their order (entries renumbered 0, 1, ...), closed by
  // the entry that stands for no block.
  static std::vector<BlockInfor> ToBlocks(const Puzzle& puzzle);
  static std::string Write(const Puzzle& puzzle);

  static ParsedHints ParseHints(std::string_view text);
  static std::string WriteHints(const std::vector<HintInfor>& hints);
};

}  // namespace exitrow::levels
