#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rules/board_rules.h"

namespace exitrow {

// "My boards": the boards the player kept from the editor, as board codes (core/boards/board_code.h)
// in the key-value store under "MyBoards", one a line, oldest first. A line that is not a readable
// code (a store written by something else) is passed over in the list but kept in the store.
class MyBoards {
 public:
  static constexpr const char* kKey = "MyBoards";

  // The kept boards' codes, oldest first.
  static std::vector<std::string> Codes();
  // Keeps the board; false when it is kept already.
  static bool Keep(const Board& board);
  // Forgets the board of that code; false when it was not kept.
  static bool Remove(std::string_view code);

 private:
  static std::vector<std::string> Lines();
  static void Store(const std::vector<std::string>& lines);
};

}  // namespace exitrow
