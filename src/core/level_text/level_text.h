// Level and hint texts read into the board's rules and written back in the shipped form, for the
// level tools and the tests; the game reads the same texts through JsonHelper into its Level records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rules/board_rules.h"

namespace exitrow {

struct ParsedHints {
  std::vector<HintInfor> hints;
  std::string error;  // empty when the text reads
  bool Ok() const { return error.empty(); }
};

class LevelText {
 public:
  // A text that is not a block list fails with LevelFault::kUnreadable; a block list is read as
  // ReadBoard reads it.
  static ParsedLevel Parse(std::string_view text);
  static std::string Write(const Board& board);

  static ParsedHints ParseHints(std::string_view text);
  static std::string WriteHints(const std::vector<HintInfor>& hints);
};

}  // namespace exitrow
