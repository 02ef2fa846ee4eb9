/*
 * Groups the characters by letter, moves 'A' to the front and reduces each group to the bounding
 * box of its cells; one bad character or letter rejects the whole board.
 */
#include "core/solver/board_strings.h"

#include <algorithm>
#include <map>

namespace exitrow::solver {

std::optional<std::vector<BlockInfor>> BlocksFromBoardString(std::string_view board) {
  if (board.size() != 36) return std::nullopt;
  // Cells of each letter as (x, y), y counted upward from the bottom row.
  std::map<char, std::vector<std::pair<int, int>>> cells;
  std::vector<char> order;
  for (std::size_t i = 0; i < board.size(); ++i) {
    const char c = board[i];
    if (c == 'o') continue;
    if (c < 'A' || c > 'Z') return std::nullopt;
    if (!cells.contains(c)) order.push_back(c);
    // Index 8 is the third cell of the second row from the top, so it becomes x = 2, y = 4.
    cells[c].push_back({static_cast<int>(i % 6), 5 - static_cast<int>(i / 6)});
  }
  if (!cells.contains('A')) return std::nullopt;
  std::stable_partition(order.begin(), order.end(), [](char c) { return c == 'A'; });
  std::vector<BlockInfor> blocks;
  for (char c : order) {
    const auto& run = cells[c];
    int minX = 6, minY = 6, maxX = -1, maxY = -1;
    for (auto [x, y] : run) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const int width = maxX - minX + 1;
    const int height = maxY - minY + 1;
    // The count catches gaps: cells at x 0 and 2 of one row span a width of 3 but number only 2.
    if ((width != 1 && height != 1) || static_cast<int>(run.size()) != width * height) return std::nullopt;
    blocks.push_back({c == 'A', minX, minY, width, height});
  }
  blocks.push_back({});
  return blocks;
}

}  // namespace exitrow::solver
