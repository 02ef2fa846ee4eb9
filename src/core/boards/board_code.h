// A board's code: the 36-character board form (top row first, 'o' an empty cell, 'A' the main block,
// every other block a letter of its own), the form the public puzzle table uses, so a board from it
// can be pasted as it is. Reading a code is a trust boundary: what the player pastes is checked whole
// and nothing is taken from a code that fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/rules/board_rules.h"

namespace exitrow {
namespace solver {
class BoardSolver;
}

namespace boards {

inline constexpr std::size_t kCodeLength = kBoardSize * kBoardSize;

// Why a text is not a board code, one reason per kind.
enum class CodeFault {
  kNone,
  kEmpty,         // nothing but blanks
  kOversized,     // longer than any code
  kWrongLength,   // not 36 cells
  kBadCharacter,  // a character that is neither 'o' nor an upper-case letter
  kWall,          // 'x': a fixed wall, which this game's boards do not have
  kNoMain,        // no 'A'
  kBadBlock,      // a letter whose cells are not one straight run of 2 or 3
  kMainOffRow,    // 'A' is not along the exit row
  kAlreadyWon,    // 'A' already stands at the exit
  kUnsolvable,    // the blocks can never let the main block out
};

struct CodeReading {
  Board board;  // main block first; empty unless the code is good
  CodeFault fault = CodeFault::kNone;
  std::string error;  // one sentence for the player; empty when the code is good
  bool Ok() const { return fault == CodeFault::kNone; }
};

// The code of a board (its blocks in their order: the main block is 'A', the next 'B' and so on).
std::string CodeOf(const Board& board);

// Reads a code as the player pasted it: blanks around it (a line break, spaces) are dropped. Checks
// the form and the blocks, not whether it can be solved.
CodeReading ReadCode(std::string_view text);
// ReadCode, then the solver's word: a code that cannot be solved is refused too.
CodeReading ReadPlayableCode(std::string_view text, solver::BoardSolver& solver);

}  // namespace boards
}  // namespace exitrow
