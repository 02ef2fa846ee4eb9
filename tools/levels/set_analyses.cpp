/*
 * Looks up analyses by a two-part key: a string of block shapes, which slides leave alone, and a
 * 64-bit word of places, which they change. Arrange builds both parts for storing and for lookup,
 * so the two agree. Find tries the exact key, then searches outward one slide at a time until it
 * meets a stored one. Both paths overwrite the same scratch layout, so calls on one object must
 * not overlap.
 */
#include "set_analyses.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace exitrow::levels {

void SetAnalyses::Arrange(const Board& board, Layout& layout) {
  layout.order.resize(board.blocks.size());
  std::iota(layout.order.begin(), layout.order.end(), std::size_t{0});
  std::sort(layout.order.begin(), layout.order.end(), [&](std::size_t left, std::size_t right) {
    const BoardBlock& a = board.blocks[left];
    const BoardBlock& b = board.blocks[right];
    return std::tuple(a.alongX, a.line, a.pos) < std::tuple(b.alongX, b.line, b.pos);
  });
  layout.blocks.clear();
  layout.shape.clear();
  layout.places = 0;
  for (const std::size_t index : layout.order) {
    const BoardBlock& block = board.blocks[index];
    // The main block has a mark of its own: with a block of its shape on its row, which of the two
    // stands first tells two sets apart.
    const int mark = index == 0 ? 0x40 : 0;
    layout.shape.push_back(static_cast<char>((block.alongX ? 0x80 : 0) | mark | (block.line << 3) | block.length));
    // The size is read before the push below, so it is this block's index. Places 1, 4 and 2 pack
    // to 1 + 32 + 128 = 161.
    layout.places |= static_cast<std::uint64_t>(block.pos) << (3 * layout.blocks.size());
    layout.blocks.push_back(block);
  }
}

const solver::Analysis* SetAnalyses::Find(const Board& board) {
  Arrange(board, layout_);
  const auto shape = byShape_.find(layout_.shape);
  if (shape == byShape_.end()) return nullptr;
  const std::unordered_map<std::uint64_t, std::size_t>& stored = shape->second;
  if (const auto hit = stored.find(layout_.places); hit != stored.end()) return &analyses_[hit->second];
  // Breadth-first over the slides of the board's own blocks: every board met is in its set.
  std::vector<BoardBlock>& blocks = layout_.blocks;
  seen_.clear();
  seen_.insert(layout_.places);
  frontier_.assign(1, layout_.places);
  for (int depth = 0; depth < slides_ && !frontier_.empty(); ++depth) {
    next_.clear();
    for (const std::uint64_t from : frontier_) {
      CellMask taken = 0;
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].pos = static_cast<int>((from >> (3 * i)) & 7);
        taken |= blocks[i].Cells();
      }
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Reach reach = ReachOf(blocks[i], taken);
        const std::uint64_t others = from & ~(std::uint64_t{7} << (3 * i));
        for (int place = reach.min; place <= reach.max; ++place) {
          const std::uint64_t places = others | static_cast<std::uint64_t>(place) << (3 * i);
          if (!seen_.insert(places).second) continue;
          if (const auto hit = stored.find(places); hit != stored.end()) return &analyses_[hit->second];
          next_.push_back(places);
        }
      }
    }
    std::swap(frontier_, next_);
  }
  return nullptr;
}

void SetAnalyses::Keep(const Board& board, std::size_t analysis) {
  Arrange(board, layout_);
  // A key already present keeps its first index, as emplace does not overwrite.
  byShape_[layout_.shape].emplace(layout_.places, analysis);
}

const solver::Analysis& SetAnalyses::Store(const Board& board, solver::Analysis analysis) {
  // Appending to a deque leaves references to its elements valid, so results handed out earlier
  // still hold.
  analyses_.push_back(std::move(analysis));
  const solver::Analysis& kept = analyses_.back();
  Keep(board, analyses_.size() - 1);
  if (!kept.tooLarge && kept.hardest >= 0) Keep(kept.hardestStart, analyses_.size() - 1);
  return kept;
}

}  // namespace exitrow::levels
