/*
 * Turns a level's block list into a checked board, works out how far each block can slide, applies
 * moves and writes the board back as a list or as text. Occupancy is a bit mask with one bit per
 * cell, bit y × 6 + x, so overlaps and obstacles are tested with bit operations. Reading refuses a
 * bad list with a fault and a message. A move is checked against the reach computed from the other
 * blocks' cells just before it is applied.
 */
#include "core/rules/board_rules.h"

#include <algorithm>
#include <array>
#include <bit>

namespace exitrow {
namespace {

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

ParsedLevel Refused(LevelFault fault, std::string error) { return {{}, fault, std::move(error)}; }
// Replaces the whole record, so a refusal found halfway leaves none of the blocks read so far in
// it.
void Refuse(ParsedLevel& parsed, LevelFault fault, std::string error) { parsed = Refused(fault, std::move(error)); }

}  // namespace

// Cells beyond the edge are left out rather than reported: a length-3 block along x placed at 4
// yields only columns 4 and 5. A caller that cares must test the range itself.
CellMask BoardBlock::CellsAt(int at) const {
  CellMask cells = 0;
  for (int k = 0; k < length; ++k) {
    const int x = alongX ? at + k : line;
    const int y = alongX ? line : at + k;
    if (OnBoard(x, y)) cells |= CellBit(x, y);
  }
  return cells;
}

// Both scans start just outside the block, so its own bits in the mask would not matter. For a
// length-2 block at 1, the first cell past it is 3. With nothing ahead it can reach 1 + 6 - 3 = 4;
// with cell 5 taken it stops at 1 + (5 - 3) = 3.
Reach ReachOf(const BoardBlock& block, CellMask taken) {
  auto occupied = [&](int at) {
    const int x = block.alongX ? at : block.line;
    const int y = block.alongX ? block.line : at;
    return OnBoard(x, y) && (taken & CellBit(x, y)) != 0;
  };
  Reach reach{0, block.pos};
  for (int at = block.pos - 1; at >= 0; --at) {
    if (occupied(at)) {
      reach.min = at + 1;
      break;
    }
  }
  // The first cell past the block's far end; a block already touching the edge stays where it is.
  const int end = block.pos + block.length;
  if (end > kBoardSize - 1) return reach;
  reach.max = block.pos + kBoardSize - end;
  for (int at = end; at < kBoardSize; ++at) {
    if (occupied(at)) {
      reach.max = block.pos + (at - end);
      break;
    }
  }
  return reach;
}

CellMask Board::Taken(std::size_t except) const {
  CellMask cells = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i != except) cells |= blocks[i].Cells();
  }
  return cells;
}

// The index must be valid, as it is not checked here. The qualified name is needed because the
// member hides the free function.
Reach Board::ReachOf(std::size_t index) const { return exitrow::ReachOf(blocks[index], Taken(index)); }

// The step is signed, negative towards 0. A zero step, an unknown block or a target beyond the
// reach returns false and leaves the board unchanged.
bool Board::Apply(const HintInfor& step) {
  if (step.blockIndex < 0 || static_cast<std::size_t>(step.blockIndex) >= blocks.size() || step.numberMove == 0) {
    return false;
  }
  const auto index = static_cast<std::size_t>(step.blockIndex);
  const Reach reach = ReachOf(index);
  const int target = blocks[index].pos + step.numberMove;
  if (target < reach.min || target > reach.max) return false;
  blocks[index].pos = target;
  return true;
}

std::vector<BlockInfor> Board::ToBlockList() const {
  std::vector<BlockInfor> entries;
  entries.reserve(blocks.size() + 1);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BoardBlock& block = blocks[i];
    entries.push_back({i == 0, block.X(), block.Y(), block.Width(), block.Height()});
  }
  // A blank closing entry, because reading never places the last one; without it the last real
  // block would be lost.
  entries.push_back({});
  return entries;
}

std::string Board::ToBoardString() const {
  std::string board(kBoardSize * kBoardSize, 'o');
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const char label = i == 0 ? 'A' : static_cast<char>('B' + (i - 1) % 25);
    for (CellMask cells = blocks[i].Cells(); cells != 0; cells &= cells - 1) {
      const int bit = std::countr_zero(cells);
      const int x = bit % kBoardSize;
      const int y = bit / kBoardSize;
      // Text runs from the top row down while y grows upwards, so cell (4, 3) lands at (5 - 3) × 6
      // + 4 = 16.
      board[static_cast<std::size_t>((kBoardSize - 1 - y) * kBoardSize + x)] = label;
    }
  }
  return board;
}

ParsedLevel ReadBoard(const std::vector<BlockInfor>& entries) {
  ParsedLevel parsed;
  ReadBoard(entries, parsed);
  return parsed;
}

void ReadBoard(const std::vector<BlockInfor>& entries, ParsedLevel& parsed) {
  // The record's room for blocks is kept: a board built again and again reads without allocating.
  parsed.board.blocks.clear();
  parsed.fault = LevelFault::kNone;
  parsed.error.clear();
  if (entries.size() < 2) {
    return Refuse(parsed, LevelFault::kNoBlock,
                  "it has " + std::to_string(entries.size()) +
                      " entries and so no block to place (the last entry is never placed)");
  }
  // Entry index + 1 of the block on each cell, 0 when free.
  std::array<std::size_t, kBoardSize * kBoardSize> owner{};
  // The closing entry is skipped unchecked, whatever it holds.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const BlockInfor& entry = entries[i];
    const std::string name = std::to_string(i);
    // Position decides which block is the main one; entry 0's own flag and stored size are not
    // consulted.
    const bool main = i == 0;
    if (!main && entry.blockMain) {
      return Refuse(parsed, LevelFault::kSecondMain, "entry " + name + " is marked as the main block; only entry 0 is");
    }
    // The board lowers coordinates above 5 to 5 before it places a block.
    const int x = std::min(entry.x, kBoardSize - 1);
    const int y = std::min(entry.y, kBoardSize - 1);
    bool alongX = true;
    int length = kMainLength;
    if (!main) {
      const bool shaped = (entry.width == 1 && (entry.height == 2 || entry.height == 3)) ||
                          (entry.height == 1 && (entry.width == 2 || entry.width == 3));
      if (!shaped) {
        return Refuse(parsed, LevelFault::kBadShape,
                      "block " + name + " is " + std::to_string(entry.width) + " x " + std::to_string(entry.height) +
                          "; a block is 1 cell wide and 2 or 3 long");
      }
      alongX = entry.IsPortrait();
      length = entry.GetMax();
    } else if (y != kMainRow) {
      return Refuse(parsed, LevelFault::kMainOffRow,
                    "the main block (entry 0) is in row " + std::to_string(y) + ", not in row 3 where the exit is");
    }
    const BoardBlock block = BoardBlock::At(x, y, alongX, length);
    // Only high coordinates were lowered, so negative ones are caught here. This has to precede
    // the overlap test, since the cell mask silently drops cells off the board.
    if (x < 0 || y < 0 || block.pos > block.MaxPos()) {
      return Refuse(parsed, LevelFault::kOffBoard, "block " + name + " at " + Cell(x, y) + " leaves the board");
    }
    for (CellMask cells = block.Cells(); cells != 0; cells &= cells - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(cells));
      if (owner[bit] != 0) {
        return Refuse(parsed, LevelFault::kOverlap,
                      "blocks " + std::to_string(owner[bit] - 1) + " and " + name + " overlap at cell " +
                          Cell(static_cast<int>(bit) % kBoardSize, static_cast<int>(bit) / kBoardSize));
      }
      owner[bit] = i + 1;
    }
    parsed.board.blocks.push_back(block);
  }
  // Tested last, once every block is known to fit; the size check above ensures that a main block
  // exists by now.
  if (parsed.board.Solved()) {
    return Refuse(parsed, LevelFault::kAlreadyWon,
                  "the main block (entry 0) already stands at the exit, so there is nothing to solve");
  }
}

}  // namespace exitrow
