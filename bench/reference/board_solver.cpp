/*
 * Solves boards and measures whole sets of positions by breadth-first search over positions packed
 * into 64-bit keys. Prepare turns a puzzle into per-piece tables and a start key, which the other
 * methods read, so it has to run first. Explore then fills queue_, and an index into queue_ is how
 * parent_, edges_ and distance_ refer to a position. Solve follows parent_ back from the first
 * solved position; Analyse runs a second search over the recorded edges. These buffers are
 * members, so the next call overwrites what PuzzleAt reads.
 */
#include "reference/board_solver.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include <fmt/format.h>

namespace exitrow::levels::reference {

namespace {

// Parent of the start position; the walk back in Solve ends on it.
constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
constexpr std::uint16_t kUnreached = 0xFFFF;
// Each block has at most 4 other places along its line.
constexpr int kMaxNeighbours = kMaxBoardBlocks * (kBoardSize - 2);

// The main block is piece 0, so its position sits in the lowest 3 bits of the key.
bool SolvedKey(std::uint64_t key) { return (key & 7) == kExitColumn; }

}  // namespace

std::string ClusterId::ToString() const {
  std::string text;
  // The unsigned char matters: a row piece's byte has its top bit set and could otherwise be
  // formatted as a negative number.
  for (unsigned char c : shape) text += fmt::format("{:02x}", c);
  return fmt::format("{}:{:x}", text, minKey);
}

// kReach[length - 2][pos][line] holds, as bits, the positions a piece of that length at pos can
// slide to along a line whose other occupied cells are the 6 bits of `line`.
struct ReachTable {
  // A piece of length 3 has positions 0 to 3 only, so its row for position 4 stays zero.
  std::uint8_t reach[2][5][64] = {};
  constexpr ReachTable() {
    for (int length = 2; length <= 3; ++length) {
      for (int pos = 0; pos <= kBoardSize - length; ++pos) {
        for (int line = 0; line < 64; ++line) {
          std::uint8_t bits = 0;
          auto free = [&](int at) { return ((line >> at) & ((1 << length) - 1)) == 0; };
          // Stepping one cell at a time and stopping at the first blocked place keeps a piece from
          // jumping over another. With length 2 at position 0 and only cell 5 occupied, places 1,
          // 2 and 3 are free and 4 is not, giving bits 0b1110.
          for (int to = pos - 1; to >= 0 && free(to); --to) bits = static_cast<std::uint8_t>(bits | (1 << to));
          for (int to = pos + 1; to <= kBoardSize - length && free(to); ++to) {
            bits = static_cast<std::uint8_t>(bits | (1 << to));
          }
          reach[length - 2][pos][line] = bits;
        }
      }
    }
  }
};
constexpr ReachTable kReach;

template <typename Visit>
void BoardSolver::ForEachNeighbour(std::uint64_t key, Visit&& visit) const {
  int pos[kMaxBoardBlocks];
  std::uint64_t lines[2] = {0, 0};  // [0] by column, [1] by row
  for (int i = 0; i < count_; ++i) {
    pos[i] = static_cast<int>((key >> (3 * i)) & 7);
    lines[0] |= columnMasks_[i][pos[i]];
    lines[1] |= rowMasks_[i][pos[i]];
  }
  for (int i = 0; i < count_; ++i) {
    const int at = pos[i];
    const int length = length_[i];
    // The piece's own cells are taken out of the line, or it would block its own slide.
    const unsigned own = ((1u << length) - 1) << at;
    const auto line = static_cast<unsigned>((lines[alongX_[i]] >> lineShift_[i]) & 63) & ~own;
    unsigned reach = kReach.reach[length - 2][at][line];
    const int shift = 3 * i;
    // The key with this piece's field set to zero, so a target position can simply be added. For
    // piece 2 the shift is 6: moving from 1 to 3 subtracts 64 and adds 192.
    const std::uint64_t base = key - (static_cast<std::uint64_t>(at) << shift);
    while (reach != 0) {
      const int to = std::countr_zero(reach);
      reach &= reach - 1;
      visit(base + (static_cast<std::uint64_t>(to) << shift));
    }
  }
}

void BoardSolver::Prepare(const Board& puzzle) {
  // The key has room for 3 bits of 18 blocks, all a 6 x 6 board can hold.
  if (puzzle.blocks.empty() || puzzle.blocks.size() > static_cast<std::size_t>(kMaxBoardBlocks)) {
    throw std::invalid_argument(fmt::format("a board of {} blocks", puzzle.blocks.size()));
  }
  // Main block first; the rest by axis, line and position.
  entries_.resize(puzzle.blocks.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i] = static_cast<int>(i);
  // Sorting starts at the second entry so that the main block stays piece 0, where SolvedKey
  // expects it.
  std::sort(entries_.begin() + 1, entries_.end(), [&](int left, int right) {
    const BoardBlock& a = puzzle.blocks[static_cast<std::size_t>(left)];
    const BoardBlock& b = puzzle.blocks[static_cast<std::size_t>(right)];
    if (a.alongX != b.alongX) return a.alongX;
    if (a.line != b.line) return a.line < b.line;
    return a.pos < b.pos;
  });
  pieces_.clear();
  for (const int entry : entries_) pieces_.push_back(puzzle.blocks[static_cast<std::size_t>(entry)]);
  count_ = static_cast<int>(pieces_.size());
  startKey_ = 0;
  for (int i = 0; i < count_; ++i) {
    const BoardBlock& piece = pieces_[static_cast<std::size_t>(i)];
    // A 3-bit field can index 8 entries. Those past MaxPos get empty masks, which also wipes what
    // an earlier puzzle left there.
    for (int at = 0; at < 8; ++at) {
      rowMasks_[i][at] = 0;
      columnMasks_[i][at] = 0;
      for (int k = 0; at <= piece.MaxPos() && k < piece.length; ++k) {
        const int x = piece.alongX ? at + k : piece.line;
        const int y = piece.alongX ? piece.line : at + k;
        // The cell x = 2, y = 1 is bit 8 in the row mask and bit 13 in the column mask, so either
        // kind of line is 6 adjacent bits.
        rowMasks_[i][at] |= std::uint64_t{1} << (y * kBoardSize + x);
        columnMasks_[i][at] |= std::uint64_t{1} << (x * kBoardSize + y);
      }
    }
    alongX_[i] = piece.alongX;
    lineShift_[i] = piece.line * kBoardSize;
    length_[i] = piece.length;
    startKey_ |= static_cast<std::uint64_t>(piece.pos) << (3 * i);
  }
}

std::ptrdiff_t BoardSolver::Explore(std::size_t limit, bool links) {
  seen_.Clear();
  queue_.clear();
  parent_.clear();
  edges_.clear();
  edgeStart_.clear();
  queue_.push_back(startKey_);
  parent_.push_back(kNoParent);
  seen_.FindOrInsert(startKey_, 0);
  std::ptrdiff_t firstSolved = -1;
  std::size_t head = 0;
  // The limit is tested between positions, so the queue can pass it by part of one position's
  // neighbours. Positions not yet expanded then have no edges.
  for (; head < queue_.size() && queue_.size() <= limit; ++head) {
    const std::uint64_t key = queue_[head];
    // Breadth-first order: the first solved position taken from the queue is a nearest one.
    if (firstSolved < 0 && SolvedKey(key)) firstSolved = static_cast<std::ptrdiff_t>(head);
    const auto from = static_cast<std::uint32_t>(head);
    if (links) edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
    // Gather the neighbours first and prefetch their slots: the probes then overlap their misses.
    std::uint64_t next[kMaxNeighbours];
    int count = 0;
    ForEachNeighbour(key, [&](std::uint64_t neighbour) {
      next[count++] = neighbour;
      seen_.Prefetch(neighbour);
    });
    // With room made for all the neighbours, no insertion in the loop below has to grow the table.
    seen_.Reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      const auto fresh = static_cast<std::uint32_t>(queue_.size());
      // Stored indices are all below the queue's size, so getting `fresh` back means the key was
      // new, and its value is the queue index it takes next.
      const std::uint32_t index = seen_.FindOrInsert(next[k], fresh);
      if (index == fresh) {
        queue_.push_back(next[k]);
        parent_.push_back(from);
      }
      if (links) edges_.push_back(index);
    }
  }
  // A closing entry, so that the last position's edges also end at edgeStart_[i + 1].
  if (links) edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
  explored_ += head;
  return firstSolved;
}

Board BoardSolver::Decode(std::uint64_t key) const {
  Board puzzle;
  puzzle.blocks = pieces_;
  for (int i = 0; i < count_; ++i) {
    puzzle.blocks[static_cast<std::size_t>(i)].pos = static_cast<int>((key >> (3 * i)) & 7);
  }
  return puzzle;
}

ClusterId BoardSolver::Cluster() const {
  ClusterId id;
  for (const BoardBlock& piece : pieces_) {
    id.shape.push_back(static_cast<char>((piece.alongX ? 0x80 : 0) | (piece.line << 3) | piece.length));
  }
  // The minimum names the set only after a complete search; over part of it, the result would
  // depend on the start.
  id.minKey = *std::min_element(queue_.begin(), queue_.end());
  return id;
}

SolveResult BoardSolver::Solve(const Board& puzzle) {
  Prepare(puzzle);
  const std::ptrdiff_t solved = Explore(SIZE_MAX, false);
  SolveResult result;
  result.states = queue_.size();
  result.cluster = Cluster();
  if (solved < 0) return result;
  result.solvable = true;
  std::vector<std::uint32_t> path;
  // A start that is already solved gives a path of one entry, hence no steps and 0 moves.
  for (auto at = static_cast<std::uint32_t>(solved); at != kNoParent; at = parent_[at]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  for (std::size_t k = 1; k < path.size(); ++k) {
    const std::uint64_t before = queue_[path[k - 1]];
    const std::uint64_t after = queue_[path[k]];
    // One move changes exactly one block's 3-bit field.
    const int index = std::countr_zero(before ^ after) / 3;
    const int shift = 3 * index;
    const int delta = static_cast<int>((after >> shift) & 7) - static_cast<int>((before >> shift) & 7);
    // The index is mapped back to the caller's block order; delta is negative for a move towards
    // position 0.
    result.steps.push_back({entries_[static_cast<std::size_t>(index)], delta});
  }
  result.moves = static_cast<int>(result.steps.size());
  return result;
}

Analysis BoardSolver::Analyse(const Board& puzzle, std::size_t limit) {
  Prepare(puzzle);
  Explore(limit, true);
  Analysis analysis;
  if (queue_.size() > limit) {
    analysis.tooLarge = true;
    // Distances from an earlier analysis must not outlive this one; DistanceAt now answers -1 for
    // any index.
    distance_.clear();
    return analysis;
  }
  analysis.states = queue_.size();
  analysis.cluster = Cluster();
  distance_.assign(queue_.size(), kUnreached);
  frontier_.clear();
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    if (SolvedKey(queue_[i])) {
      distance_[i] = 0;
      frontier_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  // With no solved position, hardest stays -1 and every distance stays kUnreached.
  if (frontier_.empty()) return analysis;
  // Moves are reversible, so searching outward from every solved position at once gives each
  // position its distance to the nearest exit.
  for (std::size_t head = 0; head < frontier_.size(); ++head) {
    const std::uint32_t index = frontier_[head];
    const auto next = static_cast<std::uint16_t>(distance_[index] + 1);
    for (std::uint32_t e = edgeStart_[index]; e < edgeStart_[index + 1]; ++e) {
      const std::uint32_t neighbour = edges_[e];
      if (distance_[neighbour] == kUnreached) {
        distance_[neighbour] = next;
        frontier_.push_back(neighbour);
      }
    }
  }
  // The last positions reached are the farthest; among them take the smallest key.
  const std::uint16_t farthest = distance_[frontier_.back()];
  std::uint64_t best = KeySet::kEmpty;
  // Distances never decrease along frontier_, so walking back from its end meets all the farthest
  // positions before any nearer one.
  for (std::size_t head = frontier_.size(); head-- > 0 && distance_[frontier_[head]] == farthest;) {
    best = std::min(best, queue_[frontier_[head]]);
  }
  analysis.hardest = farthest;
  analysis.hardestStart = Decode(best);
  return analysis;
}

int BoardSolver::DistanceAt(std::size_t index) const {
  if (index >= distance_.size() || distance_[index] == kUnreached) return -1;
  return distance_[index];
}

}  // namespace exitrow::levels::reference
