/*
 * Searches every position a sliding-block puzzle can reach, each packed into one 64-bit key with
 * three bits per block. Solve and Analyse both call Prepare, which sorts the blocks and builds the
 * masks and start key, then Explore, which fills queue_, parent_ and seen_; from then on a
 * position is known by its index in queue_. Solve follows parent_ back from the nearest solved
 * position, while Analyse runs a second search out from the solved ones to fill distance_, which
 * DistanceAt reads.
 */
#include "board_solver.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

namespace exitrow::levels {

namespace {

constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
constexpr std::uint16_t kUnreached = 0xFFFF;

// Prepare keeps the main block first, so the low three bits of a key are its position.
bool SolvedKey(std::uint64_t key) { return (key & 7) == kExitColumn; }

}  // namespace

std::string ClusterId::ToString() const {
  std::string text;
  for (unsigned char c : shape) text += fmt::format("{:02x}", c);
  return fmt::format("{}:{:x}", text, minKey);
}

// A slide of any length counts as one move: a block with three free cells ahead of it gives three
// neighbours that way.
template <typename Visit>
void BoardSolver::ForEachNeighbour(std::uint64_t key, Visit&& visit) const {
  int pos[kMaxPieces];
  std::uint64_t occupied = 0;
  for (int i = 0; i < count_; ++i) {
    pos[i] = static_cast<int>((key >> (3 * i)) & 7);
    occupied |= masks_[i][pos[i]];
  }
  for (int i = 0; i < count_; ++i) {
    const std::uint64_t* mask = masks_[i];
    const int at = pos[i];
    // Blocks do not overlap, so XOR takes out exactly this block's own cells.
    const std::uint64_t others = occupied ^ mask[at];
    const int shift = 3 * i;
    for (int to = at - 1; to >= 0 && (mask[to] & others) == 0; --to) {
      visit(key - (static_cast<std::uint64_t>(at - to) << shift));
    }
    const int last = pieces_[static_cast<std::size_t>(i)].MaxPos();
    for (int to = at + 1; to <= last && (mask[to] & others) == 0; ++to) {
      visit(key + (static_cast<std::uint64_t>(to - at) << shift));
    }
  }
}

void BoardSolver::Prepare(const Puzzle& puzzle) {
  pieces_ = puzzle.pieces;
  // Main block first; the rest by axis, line and position.
  std::sort(pieces_.begin() + 1, pieces_.end(), [](const Piece& a, const Piece& b) {
    if (a.alongX != b.alongX) return a.alongX;
    if (a.line != b.line) return a.line < b.line;
    // Blocks on one line cannot pass each other, so this order comes out the same from any
    // position of the set; Cluster relies on that.
    return a.pos < b.pos;
  });
  count_ = static_cast<int>(pieces_.size());
  startKey_ = 0;
  for (int i = 0; i < count_; ++i) {
    const Piece& piece = pieces_[static_cast<std::size_t>(i)];
    // A zero mask overlaps nothing, so it is the MaxPos limit in ForEachNeighbour, not the mask
    // test, that keeps a block on the board.
    for (int at = 0; at < 8; ++at) masks_[i][at] = at <= piece.MaxPos() ? piece.MaskAt(at) : 0;
    startKey_ |= static_cast<std::uint64_t>(piece.pos) << (3 * i);
  }
}

std::ptrdiff_t BoardSolver::Explore() {
  seen_.Clear();
  queue_.clear();
  parent_.clear();
  queue_.push_back(startKey_);
  parent_.push_back(kNoParent);
  seen_.Insert(startKey_, 0);
  std::ptrdiff_t firstSolved = -1;
  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const std::uint64_t key = queue_[head];
    // Breadth-first order: the first solved position taken from the queue is a nearest one.
    if (firstSolved < 0 && SolvedKey(key)) firstSolved = static_cast<std::ptrdiff_t>(head);
    const auto from = static_cast<std::uint32_t>(head);
    ForEachNeighbour(key, [&](std::uint64_t next) {
      // The index stored with the key is the slot the push below fills, so Insert has to come
      // before it.
      if (seen_.Insert(next, static_cast<std::uint32_t>(queue_.size()))) {
        queue_.push_back(next);
        parent_.push_back(from);
      }
    });
  }
  return firstSolved;
}

Puzzle BoardSolver::Decode(std::uint64_t key) const {
  Puzzle puzzle;
  puzzle.pieces = pieces_;
  for (int i = 0; i < count_; ++i) {
    puzzle.pieces[static_cast<std::size_t>(i)].pos = static_cast<std::int8_t>((key >> (3 * i)) & 7);
  }
  return puzzle;
}

// Needs a finished Explore: the smallest key identifies the set only once all its positions are in
// queue_.
ClusterId BoardSolver::Cluster() const {
  ClusterId id;
  for (const Piece& piece : pieces_) {
    id.shape.push_back(static_cast<char>((piece.alongX ? 0x80 : 0) | (piece.line << 3) | piece.length));
  }
  id.minKey = *std::min_element(queue_.begin(), queue_.end());
  return id;
}

SolveResult BoardSolver::Solve(const Puzzle& puzzle) {
  Prepare(puzzle);
  const std::ptrdiff_t solved = Explore();
  SolveResult result;
  result.states = queue_.size();
  result.cluster = Cluster();
  if (solved < 0) return result;
  result.solvable = true;
  std::vector<std::uint32_t> path;
  // A puzzle that starts solved gives a path of one index, hence no steps and zero moves.
  for (auto at = static_cast<std::uint32_t>(solved); at != kNoParent; at = parent_[at]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  for (std::size_t k = 1; k < path.size(); ++k) {
    const std::uint64_t before = queue_[path[k - 1]];
    const std::uint64_t after = queue_[path[k]];
    // One move changes exactly one block's 3-bit field.
    const int index = std::countr_zero(before ^ after) / 3;
    const int shift = 3 * index;
    const int delta = static_cast<int>((after >> shift) & 7) - static_cast<int>((before >> shift) & 7);
    result.steps.push_back({pieces_[static_cast<std::size_t>(index)].entry, delta});
  }
  result.moves = static_cast<int>(result.steps.size());
  return result;
}

Analysis BoardSolver::Analyse(const Puzzle& puzzle) {
  Prepare(puzzle);
  Explore();
  Analysis analysis;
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
  if (frontier_.empty()) return analysis;
  // Moves are reversible, so searching outward from every solved position at once gives each
  // position its distance to the nearest exit.
  for (std::size_t head = 0; head < frontier_.size(); ++head) {
    const std::uint32_t index = frontier_[head];
    const auto next = static_cast<std::uint16_t>(distance_[index] + 1);
    ForEachNeighbour(queue_[index], [&](std::uint64_t key) {
      // Explore has already stored every reachable position, so a neighbour is found here without
      // a check.
      const std::uint32_t found = seen_.Find(key);
      if (distance_[found] == kUnreached) {
        distance_[found] = next;
        frontier_.push_back(found);
      }
    });
  }
  // The last positions reached are the farthest; among them take the smallest key.
  const std::uint16_t farthest = distance_[frontier_.back()];
  std::uint64_t best = KeySet::kEmpty;
  // Distances never fall along frontier_, so the farthest positions are its tail: with 0, 1, 2, 2
  // only the last two are compared.
  for (std::size_t head = frontier_.size(); head-- > 0 && distance_[frontier_[head]] == farthest;) {
    best = std::min(best, queue_[frontier_[head]]);
  }
  analysis.hardest = farthest;
  analysis.hardestStart = Decode(best);
  return analysis;
}

// Gives -1 for an index out of range and for a position from which no exit can be reached.
int BoardSolver::DistanceAt(std::size_t index) const {
  if (index >= distance_.size() || distance_[index] == kUnreached) return -1;
  return distance_[index];
}

}  // namespace exitrow::levels
