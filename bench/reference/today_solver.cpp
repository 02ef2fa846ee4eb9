#include "reference/today_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "reference/today_line_kinds.h"

namespace exitrow::solver::today {

namespace {

constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
// Keys use at most 3 bits for each of 18 blocks; the visited set keeps its generation above them.
constexpr int kTagShift = 3 * kMaxBoardBlocks;
constexpr std::uint64_t kTagStep = std::uint64_t{1} << kTagShift;
constexpr std::uint64_t kTagMask = ~(kTagStep - 1);
constexpr int kMinTableBits = 12;
// Each block has at most 4 other places along its line. A line's first two moves are written
// whatever its count, so the buffer of one position's moves has room beyond them; a queue keeps
// room past its end for every new position one position can add.
constexpr std::size_t kMaxNeighbours = kMaxBoardBlocks * (kBoardSize - 2);
constexpr std::size_t kRoom = kMaxNeighbours + 4;

// Occupancy uses the low 36 bits; a queued position keeps above them the lowest key bit its last
// move changed, plus one (0: no move led to it). Every move of the block that moved last leads
// to a sibling reached from the same parent, already visited, so those moves are not looked up.
constexpr int kLastMoveShift = 57;
constexpr std::uint64_t kColumnFlip = std::uint64_t{1} << 63;
constexpr std::uint64_t kCellBits = (std::uint64_t{1} << 36) - 1;
struct FieldMasks {
  std::uint64_t byLastMove[64] = {};  // [lowest changed bit + 1]: that block's 3-bit field
  FieldMasks() {
    for (int bit = 0; bit < 3 * kMaxBoardBlocks; ++bit) byLastMove[bit + 1] = std::uint64_t{7} << (bit / 3 * 3);
  }
};
const FieldMasks kFieldMasks;

// Every move along one line, given the cells of the line's own blocks and the cells of blocks
// crossing it: the change of the key, its fields counted from the line's first block, and the
// cells the move flips. A line holds at most 4 moves (one block of 2 alone, or two blocks of 2 at
// the ends). Small fields keep an entry to 16 bytes: the tables a board uses stay in cache beside
// the visited set.
struct alignas(16) LineMoves {
  std::int16_t keyDelta[4];  // at most 4 places for the line's third block: 4 << 6
  std::uint8_t flip[4];
  std::uint32_t count;
};
using LineTable = LineMoves[64][64];  // [own cells][crossing cells]
// Modular arithmetic: the shifted delta of a move toward the low end wraps round to the key's
// smaller value.
std::uint64_t KeyDelta(std::int16_t delta) { return static_cast<std::uint64_t>(std::int64_t{delta}); }

struct LineTables {
  // No initialiser: the one object has static storage, so it starts zeroed, and the constructor
  // writes only the entries of placements that exist. Clearing all 460 KB would cost every run of
  // the tools a few hundred microseconds at start-up.
  LineTable byKind[kLineKinds.size()];
  LineTables() {
    for (std::size_t kind = 0; kind < kLineKinds.size(); ++kind) {
      ForEachPlacement(kLineKinds[kind], [&](const LinePlacement& at) { Fill(byKind[kind], kLineKinds[kind], at); });
    }
  }
  static void Fill(LineTable& table, const LineKind& lengths, const LinePlacement& at) {
    const unsigned own = LineCells(lengths, at);
    for (unsigned cross = 0; cross < 64; ++cross) {
      if ((cross & own) != 0) continue;
      LineMoves& entry = table[own][cross];
      ForEachLineMove(lengths, at, cross, [&](std::size_t k, int to) {
        // A move toward the low end adds a negative delta.
        entry.keyDelta[entry.count] = static_cast<std::int16_t>((to - at[k]) * (1 << (3 * k)));
        entry.flip[entry.count] = static_cast<std::uint8_t>(LineCells(lengths[k], at[k]) ^ LineCells(lengths[k], to));
        ++entry.count;
      });
    }
  }
};
const LineTables kLineTables;

// Lower-case hexadecimal digits of `value` appended to `text`: at least `width`, no leading zeros
// beyond them.
void AppendHex(std::string& text, std::uint64_t value, int width) {
  constexpr char kDigits[] = "0123456789abcdef";
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kDigits[value & 15];
    value >>= 4;
  } while (value != 0);
  for (; count < width; ++count) digits[count] = '0';
  while (count > 0) text += digits[--count];
}

std::size_t SlotOf(std::uint64_t key, int shift) {
  // Fibonacci hashing.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace

std::string ClusterId::ToString() const {
  std::string text;
  for (unsigned char c : shape) AppendHex(text, c, 2);
  text += ':';
  AppendHex(text, minKey, 1);
  return text;
}

void BoardSolver::Queue::Reserve(std::size_t count) {
  if (entries.size() >= count) return;
  const std::size_t room = std::max(count, entries.size() * 2);
  entries.resize(room);
  parents.resize(room);
}

BoardSolver::BoardSolver() { NewGeneration(0); }

void BoardSolver::NewGeneration(std::size_t expected) {
  tag_ += kTagStep;
  if (tag_ == 0) {
    // The tag wrapped: slots of long-gone searches could carry it again.
    std::fill(slots_.begin(), slots_.end(), 0);
    tag_ = kTagStep;
  }
  // At most an eighth full, with room for one position's neighbours before the next check: probes
  // then nearly always end at the first slot. At half full linear probing takes about 2.5 probes
  // per miss and analysis ran a third slower; an eighth beats a quarter by 5-10 % on solves and
  // analysis, and a sixteenth gains nothing more while the generator's many threads lose by it.
  const int bits = std::max(kMinTableBits, static_cast<int>(std::bit_width(8 * (expected + kMaxNeighbours))));
  const std::size_t slots = std::size_t{1} << bits;
  if (slots_.size() < slots) {
    slots_.resize(slots, 0);
    slotIndex_.resize(slots);
  }
  mask_ = slots - 1;
  shift_ = 64 - bits;
}

bool BoardSolver::Visit(std::uint64_t key, std::size_t index) {
  const std::uint64_t tagged = key | tag_;
  for (std::size_t slot = SlotOf(key, shift_);; slot = (slot + 1) & mask_) {
    const std::uint64_t held = slots_[slot];
    if (held == tagged) return false;
    if ((held & kTagMask) != tag_) {
      slots_[slot] = tagged;
      slotIndex_[slot] = static_cast<std::uint32_t>(index);
      return true;
    }
  }
}

void BoardSolver::Grow(const Queue& queue) {
  // Every key of this search is in its queue: start a generation twice the size and insert them.
  NewGeneration((mask_ + 1) / 8);
  for (std::size_t i = 0; i < queue.size; ++i) Visit(queue.entries[i].key, i);
}

void BoardSolver::Prepare(const Board& puzzle) {
  // The key has room for 3 bits of 18 blocks, all a 6 x 6 board can hold.
  if (puzzle.blocks.empty() || puzzle.blocks.size() > static_cast<std::size_t>(kMaxBoardBlocks)) {
    throw std::invalid_argument("a board of " + std::to_string(puzzle.blocks.size()) + " blocks");
  }
  // The main block's row first, then the other rows, then the columns; along each line by
  // position, so every line's blocks are neighbours in the key, in their order along the line.
  // With the main block alone in its row (any board that can be won but the odd hand-made one),
  // the main block comes first.
  const std::vector<BoardBlock>& blocks = puzzle.blocks;
  auto group = [](const BoardBlock& block) { return block.alongX ? (block.line == kMainRow ? 0 : 1) : 2; };
  entries_.resize(blocks.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i] = static_cast<int>(i);
  std::stable_sort(entries_.begin(), entries_.end(), [&](int left, int right) {
    const BoardBlock& a = blocks[static_cast<std::size_t>(left)];
    const BoardBlock& b = blocks[static_cast<std::size_t>(right)];
    if (group(a) != group(b)) return group(a) < group(b);
    if (a.line != b.line) return a.line < b.line;
    return a.pos < b.pos;
  });
  pieces_.clear();
  for (const int entry : entries_) pieces_.push_back(blocks[static_cast<std::size_t>(entry)]);
  count_ = static_cast<int>(pieces_.size());
  mainIndex_ = static_cast<int>(std::find(entries_.begin(), entries_.end(), 0) - entries_.begin());
  mainShift_ = 3 * mainIndex_;
  start_ = {};
  lineCount_ = 0;
  rowLines_ = 0;
  for (int i = 0; i < count_;) {
    const BoardBlock& first = pieces_[static_cast<std::size_t>(i)];
    std::array<int, 3> lengths{0, 0, 0};
    int inLine = 0;
    for (; i < count_ && pieces_[static_cast<std::size_t>(i)].alongX == first.alongX &&
           pieces_[static_cast<std::size_t>(i)].line == first.line;
         ++i, ++inLine) {
      const BoardBlock& piece = pieces_[static_cast<std::size_t>(i)];
      start_.key |= static_cast<std::uint64_t>(piece.pos) << (3 * i);
      const auto cells = static_cast<std::uint64_t>(LineCells(piece.length, piece.pos));
      (piece.alongX ? start_.rows : start_.columns) |= cells << (piece.line * kBoardSize);
      if (inLine < 3) lengths[static_cast<std::size_t>(inLine)] = piece.length;
    }
    const auto kind = std::find(kLineKinds.begin(), kLineKinds.end(), lengths);
    // Only overlapping blocks could fill a line otherwise.
    if (inLine > 3 || kind == kLineKinds.end()) throw std::invalid_argument("a line holds more blocks than fit");
    Line& line = lines_[lineCount_++];
    line.table = &kLineTables.byKind[kind - kLineKinds.begin()];
    line.keyShift = 3 * (i - inLine);
    line.ownShift = first.line * kBoardSize;
    line.crossShift = first.line;
    if (first.alongX) rowLines_ = lineCount_;
  }
}

void BoardSolver::Start(Queue& queue) {
  NewGeneration(lastSize_);
  queue.Reserve(kRoom + 1);
  queue.entries[0] = start_;
  queue.parents[0] = kNoParent;
  queue.size = 1;
  Visit(start_.key, 0);
}

template <BoardSolver::Goal goal, BoardSolver::Record record>
int BoardSolver::Explore(Queue& queue, std::size_t limit) {
  // The hot loop works on locals: stores into the queue could otherwise alias the members.
  const int rowLines = rowLines_;
  const int mainShift = mainShift_;
  const int lineCount = lineCount_;
  Line lines[2 * kBoardSize];
  std::copy(lines_, lines_ + lineCount, lines);
  std::size_t head = 0;
  std::size_t tail = queue.size;
  std::size_t layerEnd = tail;
  int depth = 0;
  int found = -1;
  std::size_t edgeCount = 0;
  for (; head < tail && tail <= limit; ++head) {
    if (head == layerEnd) {
      ++depth;
      layerEnd = tail;
    }
    // Room and load are checked once per position, for the most neighbours it can have.
    if (queue.entries.size() < tail + kRoom) queue.Reserve(tail + kRoom);
    if constexpr (record == Record::kEdges) {
      if (edgeStart_.size() < queue.entries.size() + 1) edgeStart_.resize(queue.entries.size() + 1);
    }
    if ((tail + kMaxNeighbours) * 8 > mask_ + 1) {
      queue.size = tail;
      Grow(queue);
    }
    Entry* const entries = queue.entries.data();
    std::uint32_t* const parent = queue.parents.data();
    std::uint64_t* const slots = slots_.data();
    const std::uint64_t mask = mask_;
    const int hashShift = shift_;
    const std::uint64_t tag = tag_;
    const Entry here = entries[head];
    // A search that records every edge looks every move up.
    const std::uint64_t sameBlock = record == Record::kEdges ? 0 : kFieldMasks.byLastMove[here.rows >> kLastMoveShift];

    // Every move of every line: its key, and the cells it flips (bit 63 set for a column's). The
    // cells are only applied to the moves that lead somewhere new.
    std::uint64_t nextKey[kRoom];
    std::uint64_t flips[kRoom];
    std::size_t moves = 0;
    for (int l = 0; l < rowLines; ++l) {
      const Line& line = lines[l];
      const unsigned own = static_cast<unsigned>(here.rows >> line.ownShift) & 63;
      const LineMoves& entry =
          (*static_cast<const LineTable*>(line.table))[own][GatherLine(here.columns, line.crossShift)];
      // Most lines have at most two moves: those two are written whatever the count, without a
      // branch; the few beyond them take a loop.
      for (std::uint32_t m = 0; m < 2; ++m) {
        nextKey[moves + m] = here.key + (KeyDelta(entry.keyDelta[m]) << line.keyShift);
        flips[moves + m] = std::uint64_t{entry.flip[m]} << line.ownShift;
      }
      for (std::uint32_t m = 2; m < entry.count; ++m) {
        nextKey[moves + m] = here.key + (KeyDelta(entry.keyDelta[m]) << line.keyShift);
        flips[moves + m] = std::uint64_t{entry.flip[m]} << line.ownShift;
      }
      moves += entry.count;
    }
    for (int l = rowLines; l < lineCount; ++l) {
      const Line& line = lines[l];
      const unsigned own = static_cast<unsigned>(here.columns >> line.ownShift) & 63;
      const LineMoves& entry =
          (*static_cast<const LineTable*>(line.table))[own][GatherLine(here.rows, line.crossShift)];
      for (std::uint32_t m = 0; m < 2; ++m) {
        nextKey[moves + m] = here.key + (KeyDelta(entry.keyDelta[m]) << line.keyShift);
        flips[moves + m] = (std::uint64_t{entry.flip[m]} << line.ownShift) | kColumnFlip;
      }
      for (std::uint32_t m = 2; m < entry.count; ++m) {
        nextKey[moves + m] = here.key + (KeyDelta(entry.keyDelta[m]) << line.keyShift);
        flips[moves + m] = (std::uint64_t{entry.flip[m]} << line.ownShift) | kColumnFlip;
      }
      moves += entry.count;
    }

    // Keep the new positions, compacted toward the queue's end.
    std::size_t write = tail;
    if constexpr (record == Record::kEdges) {
      if (edges_.size() < edgeCount + kRoom) edges_.resize(2 * (edgeCount + kRoom));
      edgeStart_[head] = static_cast<std::uint32_t>(edgeCount);
    }
    std::uint32_t* const edges = edges_.data();
    std::uint32_t* const slotIndex = slotIndex_.data();
    for (std::size_t j = 0; j < moves; ++j) {
      const std::uint64_t next = nextKey[j];
      const std::uint64_t changed = next ^ here.key;
      if ((changed & sameBlock) != 0) continue;
      const std::uint64_t tagged = next | tag;
      std::size_t slot = SlotOf(next, hashShift);
      bool fresh = false;
      for (;; slot = (slot + 1) & mask) {
        const std::uint64_t held = slots[slot];
        if (held == tagged) break;
        if ((held & kTagMask) != tag) {
          slots[slot] = tagged;
          fresh = true;
          break;
        }
      }
      if constexpr (record == Record::kEdges) {
        if (fresh) slotIndex[slot] = static_cast<std::uint32_t>(write);
        edges[edgeCount++] = slotIndex[slot];
      }
      if (!fresh) continue;
      const std::uint64_t flip = flips[j];
      const std::uint64_t column = 0 - (flip >> 63);  // all ones for a column's move
      const std::uint64_t lastMoved = static_cast<std::uint64_t>(std::countr_zero(changed) + 1) << kLastMoveShift;
      entries[write] = {next, ((here.rows ^ (flip & ~column)) & kCellBits) | lastMoved,
                        here.columns ^ (flip & column & kCellBits)};
      if constexpr (record == Record::kParents) parent[write] = static_cast<std::uint32_t>(head);
      ++write;
      if constexpr (goal == Goal::kFirstSolved) {
        // No position of this depth has a free way out (the search would have stopped when it
        // was queued), so a new one that has is one move short of the nearest solved position.
        if (WayOut(entries[write - 1])) found = depth + 1 + (((next >> mainShift) & 7) == kExitColumn ? 0 : 1);
      }
    }
    tail = write;
    if constexpr (goal != Goal::kWholeSet) {
      if (found >= 0) {
        ++head;
        break;
      }
    }
  }
  if constexpr (record == Record::kEdges) {
    if (edgeStart_.size() < head + 1) edgeStart_.resize(head + 1);
    edgeStart_[head] = static_cast<std::uint32_t>(edgeCount);
  }
  queue.size = tail;
  explored_ += head;
  lastSize_ = tail;
  return found;
}

Board BoardSolver::Decode(std::uint64_t key) const {
  Board puzzle;
  puzzle.blocks = pieces_;
  for (int i = 0; i < count_; ++i) {
    puzzle.blocks[static_cast<std::size_t>(i)].pos = static_cast<int>((key >> (3 * i)) & 7);
  }
  // A puzzle keeps its main block first.
  std::rotate(puzzle.blocks.begin(), puzzle.blocks.begin() + mainIndex_, puzzle.blocks.begin() + mainIndex_ + 1);
  return puzzle;
}

ClusterId BoardSolver::Cluster(std::uint64_t minKey) const {
  ClusterId id;
  for (const BoardBlock& piece : pieces_) {
    id.shape.push_back(static_cast<char>((piece.alongX ? 0x80 : 0) | (piece.line << 3) | piece.length));
  }
  id.minKey = minKey;
  return id;
}

std::uint64_t BoardSolver::MinKey(const Queue& queue, std::size_t from, std::size_t to) {
  const std::vector<Entry>& entries = queue.entries;
  std::uint64_t least = ~std::uint64_t{0};
  for (std::size_t i = from; i < to; ++i) least = std::min(least, entries[i].key);
  return least;
}

std::uint32_t BoardSolver::FrozenPieces(std::uint64_t rows, std::uint64_t columns) const {
  // A block that moves leaves a cell of its first place empty of its own axis's blocks in the
  // position right after: a block stands still exactly when its cells are taken in every position.
  std::uint32_t frozen = 0;
  for (int i = 0; i < count_; ++i) {
    const BoardBlock& piece = pieces_[static_cast<std::size_t>(i)];
    const std::uint64_t cells = std::uint64_t{LineCells(piece.length, piece.pos)} << (piece.line * kBoardSize);
    if ((cells & (piece.alongX ? rows : columns)) == cells) frozen |= std::uint32_t{1} << i;
  }
  return frozen;
}

std::vector<int> BoardSolver::FrozenBlocks(const Board& puzzle) {
  Prepare(puzzle);
  Start(forward_);
  Explore<Goal::kWholeSet, Record::kNothing>(forward_, SIZE_MAX);
  std::uint64_t rows = kCellBits;
  std::uint64_t columns = kCellBits;
  for (std::size_t i = 0; i < forward_.size; ++i) {
    rows &= forward_.entries[i].rows;
    columns &= forward_.entries[i].columns;
  }
  std::vector<int> frozen;
  for (std::uint32_t pieces = FrozenPieces(rows, columns); pieces != 0; pieces &= pieces - 1) {
    frozen.push_back(entries_[static_cast<std::size_t>(std::countr_zero(pieces))]);
  }
  std::sort(frozen.begin(), frozen.end());
  return frozen;
}

SolveResult BoardSolver::Solve(const Board& puzzle) {
  Prepare(puzzle);
  Start(forward_);
  Explore<Goal::kWholeSet, Record::kParents>(forward_, SIZE_MAX);
  SolveResult result;
  result.states = forward_.size;
  result.cluster = Cluster(MinKey(forward_, 0, forward_.size));
  // Breadth-first order: the first solved position in the queue is a nearest one.
  std::size_t solved = 0;
  while (solved < forward_.size && !Solved(forward_.entries[solved].key)) ++solved;
  if (solved == forward_.size) return result;
  result.solvable = true;
  std::vector<std::uint32_t> path;
  for (auto at = static_cast<std::uint32_t>(solved); at != kNoParent; at = forward_.parents[at]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  for (std::size_t k = 1; k < path.size(); ++k) {
    const std::uint64_t before = forward_.entries[path[k - 1]].key;
    const std::uint64_t after = forward_.entries[path[k]].key;
    // One move changes exactly one block's 3-bit field.
    const int index = std::countr_zero(before ^ after) / 3;
    const int shift = 3 * index;
    const int delta = static_cast<int>((after >> shift) & 7) - static_cast<int>((before >> shift) & 7);
    result.steps.push_back({entries_[static_cast<std::size_t>(index)], delta});
  }
  result.moves = static_cast<int>(result.steps.size());
  return result;
}

bool BoardSolver::WayOut(const Entry& position) const {
  // Row kMainRow's cells: its own blocks' but the main block's, and those of blocks crossing it.
  const std::uint64_t place = (position.key >> mainShift_) & 7;
  const auto length = static_cast<unsigned>(pieces_[static_cast<std::size_t>(mainIndex_)].length);
  const unsigned own = static_cast<unsigned>(position.rows >> (kMainRow * kBoardSize)) & 63;
  const unsigned others = (own & ~(((1u << length) - 1) << place)) | GatherLine(position.columns, kMainRow);
  return (others >> (place + length)) == 0;
}

int BoardSolver::SolveMoves(const Board& puzzle) {
  Prepare(puzzle);
  if (Solved(start_.key)) return 0;
  if (WayOut(start_)) return 1;
  Start(forward_);
  return Explore<Goal::kFirstSolved, Record::kNothing>(forward_, SIZE_MAX);
}

std::vector<int> BoardSolver::DecorationBlocks(const Board& puzzle, int moves) {
  std::vector<int> decoration;
  for (int i = NextDecoration(puzzle, moves, 1); i >= 0; i = NextDecoration(puzzle, moves, i + 1)) {
    decoration.push_back(i);
  }
  return decoration;
}

bool BoardSolver::Minimal(const Board& puzzle, int moves) { return NextDecoration(puzzle, moves, 1) < 0; }

int BoardSolver::FirstDecoration(const Board& puzzle, int moves, int likely) {
  const bool tryLikely = likely >= 1 && static_cast<std::size_t>(likely) < puzzle.blocks.size();
  if (tryLikely && IsDecoration(puzzle, moves, static_cast<std::size_t>(likely))) return likely;
  for (std::size_t i = 1; i < puzzle.blocks.size(); ++i) {
    if (tryLikely && i == static_cast<std::size_t>(likely)) continue;
    if (IsDecoration(puzzle, moves, i)) return static_cast<int>(i);
  }
  return -1;
}

bool BoardSolver::IsDecoration(const Board& puzzle, int moves, std::size_t block) {
  without_.blocks = puzzle.blocks;
  without_.blocks.erase(without_.blocks.begin() + static_cast<std::ptrdiff_t>(block));
  // Taking a block away never makes a board harder, so equal is the only other outcome.
  return SolveMoves(without_) == moves;
}

int BoardSolver::NextDecoration(const Board& puzzle, int moves, int from) {
  for (auto i = static_cast<std::size_t>(from); i < puzzle.blocks.size(); ++i) {
    if (IsDecoration(puzzle, moves, i)) return static_cast<int>(i);
  }
  return -1;
}

Analysis BoardSolver::Analyse(const Board& puzzle, std::size_t limit) {
  Prepare(puzzle);
  Start(forward_);
  Explore<Goal::kWholeSet, Record::kEdges>(forward_, limit);
  return AnalyseFound(limit);
}

Analysis BoardSolver::AnalyseFound(std::size_t limit) {
  analysed_ = &forward_;
  analysedSolvable_ = false;
  Analysis analysis;
  if (forward_.size > limit) {
    analysis.tooLarge = true;
    return analysis;
  }
  analysis.states = forward_.size;

  // Moves are reversible, so searching outward from every solved position at once gives each
  // position its distance to the nearest exit. The forward search left every position's neighbours
  // by index: the search back runs over them, marking positions by index instead of looking keys
  // up again. It runs on locals: its stores could otherwise alias the members.
  backward_.Reserve(forward_.size + kRoom);
  backward_.size = 0;
  reached_.assign(forward_.size, 0);
  order_.resize(forward_.size + 1);  // one past the end takes the write of a neighbour already reached
  std::uint8_t* const reached = reached_.data();
  std::uint32_t* const order = order_.data();
  const std::uint32_t* const neighbours = edges_.data();
  const std::uint32_t* const edgeStart = edgeStart_.data();
  // One pass over the set for its name, its blocks that never move and its solved positions.
  std::size_t tail = 0;
  std::uint64_t least = ~std::uint64_t{0};
  std::uint64_t rows = kCellBits;
  std::uint64_t columns = kCellBits;
  for (std::size_t i = 0; i < forward_.size; ++i) {
    const Entry& position = forward_.entries[i];
    least = std::min(least, position.key);
    rows &= position.rows;
    columns &= position.columns;
    if (!Solved(position.key)) continue;
    reached[i] = 1;
    order[tail++] = static_cast<std::uint32_t>(i);
  }
  analysis.cluster = Cluster(least);
  analysis.frozen = FrozenPieces(rows, columns) != 0;
  if (tail == 0) return analysis;
  layers_.assign(1, 0);
  std::size_t layerEnd = tail;
  for (std::size_t head = 0; head < tail; ++head) {
    if (head == layerEnd) {
      layerEnd = tail;
      layers_.push_back(static_cast<std::uint32_t>(head));
    }
    const std::uint32_t at = order[head];
    // Whether a neighbour is new is close to even odds: no branch on it.
    for (std::uint32_t e = edgeStart[at]; e < edgeStart[at + 1]; ++e) {
      const std::uint32_t next = neighbours[e];
      order[tail] = next;
      tail += 1U - reached[next];
      reached[next] = 1;
    }
  }
  for (std::size_t i = 0; i < tail; ++i) backward_.entries[i] = forward_.entries[order[i]];
  backward_.size = tail;
  analysed_ = &backward_;
  analysedSolvable_ = true;
  // The last layer is the farthest; among its positions take the smallest key.
  analysis.hardest = static_cast<int>(layers_.size()) - 1;
  analysis.hardestStart = Decode(MinKey(backward_, layers_.back(), backward_.size));
  return analysis;
}

int BoardSolver::DistanceAt(std::size_t index) const {
  if (!analysedSolvable_ || index >= analysed_->size) return -1;
  return static_cast<int>(std::upper_bound(layers_.begin(), layers_.end(), index) - layers_.begin()) - 1;
}

}  // namespace exitrow::solver::today
