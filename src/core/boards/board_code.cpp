/*
 * Turns boards into 36-character codes and codes back into boards. ReadCode checks the length,
 * gathers the cells of each letter into a mask, then matches each mask against the straight blocks
 * it could be; the first fault found ends the reading. Since a cell has one character, blocks read
 * this way cannot overlap. ReadPlayableCode adds the solver's verdict on top.
 */
#include "core/boards/board_code.h"

#include <algorithm>
#include <array>

#include "core/solver/board_solver.h"

namespace exitrow::boards {
namespace {

// A pasted text is never echoed or scanned past this: a code with blanks around it fits easily.
constexpr std::size_t kLongestText = 256;

CodeReading Fault(CodeFault fault, std::string error) { return {{}, fault, std::move(error)}; }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

// Control characters and bytes outside ASCII could garble the message, so they are only described.
std::string Quoted(char c) {
  if (c >= ' ' && c <= '~') return std::string("'") + c + "'";
  return "a character that cannot be shown";
}

}  // namespace

std::string CodeOf(const Board& board) { return board.ToBoardString(); }

CodeReading ReadCode(std::string_view text) {
  // Measured before trimming, so surrounding blanks count toward the limit.
  if (text.size() > kLongestText) {
    return Fault(CodeFault::kOversized, "That text is far too long for a board code, which has 36 characters.");
  }
  const std::string_view code = Trimmed(text);
  if (code.empty()) return Fault(CodeFault::kEmpty, "There is no board code to read.");
  if (code.size() != kCodeLength) {
    return Fault(CodeFault::kWrongLength,
                 "A board code has 36 characters, one per cell; this one has " + std::to_string(code.size()) + ".");
  }
  // Cells of each letter, in the order the letters first appear.
  std::array<CellMask, 26> cells{};
  std::string order;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == 'o') continue;
    if (c == 'x') {
      return Fault(CodeFault::kWall, "The code has a fixed wall ('x' at character " + std::to_string(i + 1) +
                                         "); boards here have blocks only.");
    }
    if (c < 'A' || c > 'Z') {
      return Fault(CodeFault::kBadCharacter, "Character " + std::to_string(i + 1) + " is " + Quoted(c) +
                                                 "; a board code has only 'o' for an empty cell and capital "
                                                 "letters for blocks.");
    }
    // The code runs from the top row down while y counts up from the bottom: index 13 gives x = 1
    // and y = 5 - 2 = 3.
    const int x = static_cast<int>(i % kBoardSize);
    const int y = kBoardSize - 1 - static_cast<int>(i / kBoardSize);
    CellMask& mine = cells[static_cast<std::size_t>(c - 'A')];
    // An empty mask means the letter is new, so each letter enters `order` once.
    if (mine == 0) order.push_back(c);
    mine |= CellBit(x, y);
  }
  if (cells[0] == 0) return Fault(CodeFault::kNoMain, "The code has no main block (the letter 'A').");
  // Puts the main block first, which blocks.front() below relies on, and leaves the others in
  // order of appearance.
  std::stable_partition(order.begin(), order.end(), [](char c) { return c == 'A'; });
  Board board;
  for (const char c : order) {
    const CellMask mine = cells[static_cast<std::size_t>(c - 'A')];
    // The block's origin is its lowest, leftmost cell: the lowest bit.
    int first = 0;
    while ((mine >> first & 1) == 0) ++first;
    // Undoes the bit numbering, which goes row by row from the bottom: bit 19 gives x = 1 and y =
    // 3.
    const int x = first % kBoardSize;
    const int y = first / kBoardSize;
    bool placed = false;
    for (const bool alongX : {true, false}) {
      for (const int length : {2, 3}) {
        const BoardBlock block = BoardBlock::At(x, y, alongX, length);
        // The edge test comes first, so a run off the board is never compared. A single cell, a
        // gap, a bend or one letter used for two blocks equals no candidate and stays unplaced.
        if (block.pos + length <= kBoardSize && block.Cells() == mine) {
          board.blocks.push_back(block);
          placed = true;
        }
      }
    }
    if (!placed) {
      return Fault(CodeFault::kBadBlock,
                   std::string("Block '") + c + "' is not a straight run of 2 or 3 cells in one row or column.");
    }
  }
  const BoardBlock& main = board.blocks.front();
  if (!main.alongX || main.line != kMainRow || main.length != kMainLength) {
    return Fault(CodeFault::kMainOffRow,
                 "The main block 'A' must lie across the third row from the top, 2 cells long.");
  }
  if (board.Solved()) return Fault(CodeFault::kAlreadyWon, "The main block already stands at the exit.");
  return {std::move(board), CodeFault::kNone, {}};
}

CodeReading ReadPlayableCode(std::string_view text, solver::BoardSolver& solver) {
  CodeReading reading = ReadCode(text);
  // The solver runs only on a board that was read without a fault; a negative move count means
  // there is no solution.
  if (reading.Ok() && solver.SolveMoves(reading.board) < 0) {
    return Fault(CodeFault::kUnsolvable, "That board cannot be solved: the main block can never reach the exit.");
  }
  return reading;
}

}  // namespace exitrow::boards
