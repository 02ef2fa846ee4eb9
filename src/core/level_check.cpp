/*
 * Walks the entries in order, working out each block's cells and marking them in an owner table,
 * and returns at the first fault found. Each entry passes the shape or row check, then the bounds
 * check, then the overlap check, since each step relies on the one before.
 */
#include "core/level_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/grid_container.h"

namespace exitrow {

std::optional<std::string> ValidateLevel(const LevelData& level) {
  const auto& entries = level.blockInfors;
  if (entries.size() < 2) {
    return fmt::format("it has {} entries and so no block to place (the last entry is never placed)", entries.size());
  }
  // Entry index + 1 of the block on each cell, 0 when free.
  std::array<std::array<size_t, kBoardSize>, kBoardSize> owner{};
  // Stops before the last entry, which stands for no block.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    const BlockInfor& entry = entries[i];
    const bool main = i == 0;
    if (!main && entry.blockMain) return fmt::format("entry {} is marked as the main block; only entry 0 is", i);
    // The board lowers coordinates above 5 to 5 before it places a block.
    const int x = std::min(entry.x, kBoardSize - 1);
    const int y = std::min(entry.y, kBoardSize - 1);
    // These defaults are the main block's fixed shape; its own width and height are not read.
    bool alongX = true;
    int length = 2;
    if (!main) {
      const bool shaped = (entry.width == 1 && (entry.height == 2 || entry.height == 3)) ||
                          (entry.height == 1 && (entry.width == 2 || entry.width == 3));
      if (!shaped) {
        return fmt::format("block {} is {} x {}; a block is 1 cell wide and 2 or 3 long", i, entry.width, entry.height);
      }
      alongX = entry.IsPortrait();
      length = entry.GetMax();
    } else if (y != 3) {
      return fmt::format("the main block (entry 0) is in row {}, not in row 3 where the exit is", y);
    }
    const int endX = alongX ? x + length - 1 : x;
    const int endY = alongX ? y : y + length - 1;
    // Must precede the cell loop, which indexes owner unchecked. A block of 3 along x at x = 4
    // ends at 6 and is refused.
    if (x < 0 || y < 0 || endX >= kBoardSize || endY >= kBoardSize) {
      return fmt::format("block {} at ({}, {}) leaves the board", i, x, y);
    }
    for (int cx = x; cx <= endX; ++cx) {
      for (int cy = y; cy <= endY; ++cy) {
        size_t& cell = owner[static_cast<size_t>(cy)][static_cast<size_t>(cx)];
        // The stored value is index + 1, so subtracting 1 names the earlier block.
        if (cell != 0) return fmt::format("blocks {} and {} overlap at cell ({}, {})", cell - 1, i, cx, cy);
        cell = i + 1;
      }
    }
  }
  return std::nullopt;
}

}  // namespace exitrow
