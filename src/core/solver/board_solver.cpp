#include "core/solver/board_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "core/solver/line_kinds.h"

namespace exitrow::solver {

namespace {

constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
// Keys use at most 3 bits for each of 18 blocks; the visited set keeps its generation above them.
constexpr int kTagShift = 3 * kMaxBoardBlocks;
constexpr std::uint64_t kTagStep = std::uint64_t{1} << kTagShift;
constexpr std::uint64_t kTagMask = ~(kTagStep - 1);
constexpr int kMinTableBits = 10;
// The visited set keeps at most an eighth of its slots full (see NewGeneration).
constexpr std::size_t kSlotsPerKey = 8;
// Each block has at most 4 other places along its line. A queue keeps room past its end for every
// new position one position can add.
constexpr std::size_t kMaxNeighbours = kMaxBoardBlocks * (kBoardSize - 2);
constexpr std::size_t kRoom = kMaxNeighbours;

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
    // The tag wrapped: slots of long-gone generations could carry it again. A search starts a
    // generation at every layer, so this comes every few searches: only the slots used since the
    // last wrap are wiped.
    std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(usedSlots_), 0);
    usedSlots_ = 0;
    tag_ = kTagStep;
  }
  // At most an eighth full, with room for one position's neighbours before the next check: probes
  // then nearly always end at the first slot. A quarter full made the table's solves 10 % slower; a
  // sixteenth gains little while the generator's many threads lose by it.
  const int bits =
      std::max(kMinTableBits, static_cast<int>(std::bit_width(kSlotsPerKey * (expected + kMaxNeighbours))));
  const std::size_t slots = std::size_t{1} << bits;
  if (slots_.size() < slots) {
    slots_.resize(slots, 0);
    slotIndex_.resize(slots);
  }
  usedSlots_ = std::max(usedSlots_, slots);
  mask_ = slots - 1;
  shift_ = 64 - bits;
}

void BoardSolver::Refill(const Queue& queue, std::size_t from, std::size_t expected, bool withIndex) {
  NewGeneration(expected);
  // The keys are distinct: each takes the first free slot.
  for (std::size_t i = from; i < queue.size; ++i) {
    const std::uint64_t key = queue.entries[i].key;
    std::size_t slot = SlotOf(key, shift_);
    while ((slots_[slot] & kTagMask) == tag_) slot = (slot + 1) & mask_;
    slots_[slot] = key | tag_;
    if (withIndex) slotIndex_[slot] = static_cast<std::uint32_t>(i);
  }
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
  // Each line's blocks must be one of the kinds a line can hold; only overlapping blocks could
  // fill a line otherwise.
  for (int i = 0; i < count_;) {
    const BoardBlock& first = pieces_[static_cast<std::size_t>(i)];
    std::array<int, 3> lengths{0, 0, 0};
    int inLine = 0;
    for (; i < count_ && pieces_[static_cast<std::size_t>(i)].alongX == first.alongX &&
           pieces_[static_cast<std::size_t>(i)].line == first.line;
         ++i, ++inLine) {
      if (inLine < 3) lengths[static_cast<std::size_t>(inLine)] = pieces_[static_cast<std::size_t>(i)].length;
    }
    if (inLine > 3 || std::find(kLineKinds.begin(), kLineKinds.end(), lengths) == kLineKinds.end()) {
      throw std::invalid_argument("a line holds more blocks than fit");
    }
  }
  // The cells taken along every line, [runs along rows][line].
  unsigned taken[2][kBoardSize] = {};
  for (const BoardBlock& piece : pieces_) {
    const unsigned cells = LineCells(piece.length, piece.pos);
    taken[piece.alongX ? 1 : 0][piece.line] |= cells;
    for (int cell = piece.pos; cell < piece.pos + piece.length; ++cell) {
      taken[piece.alongX ? 0 : 1][cell] |= 1u << piece.line;
    }
  }
  start_ = {};
  std::fill(std::begin(usedCells_), std::end(usedCells_), 0);
  std::fill(std::begin(twoLong_), std::end(twoLong_), 0);
  std::fill(&lineMates_[0][0], &lineMates_[0][0] + kMaxBoardBlocks * kWords, 0);
  std::uint64_t crossingCell[2][kBoardSize][kWords] = {};
  for (int i = 0; i < count_; ++i) {
    const BoardBlock& piece = pieces_[static_cast<std::size_t>(i)];
    const int word = i / kFieldsPerWord;
    const int shift = kFieldBits * (i % kFieldsPerWord);
    const unsigned own = LineCells(piece.length, piece.pos);
    start_.key |= static_cast<std::uint64_t>(piece.pos) << (3 * i);
    start_.at[word] |= std::uint64_t{1} << (shift + piece.pos);
    start_.others[word] |= std::uint64_t{taken[piece.alongX ? 1 : 0][piece.line] & ~own} << shift;
    usedCells_[word] |= std::uint64_t{63} << shift;
    if (piece.length == 2) twoLong_[word] |= std::uint64_t{127} << shift;
    const PieceCells cellsOf{static_cast<std::uint8_t>(3 * i),      static_cast<std::uint8_t>(shift),
                             static_cast<std::uint8_t>(word),       static_cast<std::uint8_t>(piece.length),
                             static_cast<std::uint8_t>(piece.line), piece.alongX};
    for (int bit = 3 * i; bit < 3 * i + 3; ++bit) pieceCells_[bit] = cellsOf;
    for (int place = 0; place + piece.length <= kBoardSize; ++place) {
      keyChange_[word][shift + place] = {~(std::uint64_t{7} << (3 * i)), static_cast<std::uint64_t>(place) << (3 * i)};
    }
    for (int j = 0; j < count_; ++j) {
      const BoardBlock& other = pieces_[static_cast<std::size_t>(j)];
      if (j == i || other.alongX != piece.alongX || other.line != piece.line) continue;
      lineMates_[i][j / kFieldsPerWord] |= std::uint64_t{63} << (kFieldBits * (j % kFieldsPerWord));
    }
    // This block's line crosses every line of the other axis at that line's cell `piece.line`: a
    // mover of the other axis that changes that cell changes this block's taken cells.
    crossingCell[piece.alongX ? 0 : 1][piece.line][word] |= std::uint64_t{1} << shift;
  }
  for (int alongX = 0; alongX < 2; ++alongX) {
    for (unsigned cells = 1; cells < 64; ++cells) {
      const auto lowest = static_cast<std::size_t>(std::countr_zero(cells));
      for (int word = 0; word < kWords; ++word) {
        crossing_[alongX][cells][word] =
            crossing_[alongX][cells & (cells - 1)][word] | crossingCell[alongX][lowest][word];
      }
    }
  }
}

void BoardSolver::Start(Queue& queue) {
  queue.Reserve(kRoom + 1);
  queue.entries[0] = start_;
  queue.parents[0] = kNoParent;
  queue.size = 1;
}

template <BoardSolver::Goal goal, BoardSolver::Record record>
int BoardSolver::Explore(Queue& queue, std::size_t limit) {
  const int mainShift = mainShift_;
  std::size_t head = 0;
  std::size_t tail = queue.size;
  std::size_t layerEnd = tail;
  // Moves are reversible, so every neighbour of a position of depth d is of depth d - 1, d or d + 1:
  // the visited set holds only the layers from the one before the layer being expanded on. It is
  // filled again from the queue at each new layer, so it stays as small as the widest layers.
  std::size_t layerStart = 0;
  std::size_t windowStart = 0;
  constexpr bool kWithIndex = record == Record::kEdges;
  Refill(queue, 0, 0, kWithIndex);
  int depth = 0;
  int found = -1;
  std::size_t edgeCount = 0;
  for (; head < tail && tail <= limit; ++head) {
    if (head == layerEnd) {
      ++depth;
      windowStart = layerStart;
      layerStart = head;
      layerEnd = tail;
      queue.size = tail;
      // Room for a next layer as wide as this one.
      Refill(queue, windowStart, (tail - windowStart) + (tail - head), kWithIndex);
    }
    // Room and load are checked once per position, for the most neighbours it can have.
    if (queue.entries.size() < tail + kRoom) queue.Reserve(tail + kRoom);
    if constexpr (record == Record::kEdges) {
      if (edgeStart_.size() < queue.entries.size() + 1) edgeStart_.resize(queue.entries.size() + 1);
    }
    if ((tail - windowStart + kMaxNeighbours) * kSlotsPerKey > mask_ + 1) {
      queue.size = tail;
      Refill(queue, windowStart, (mask_ + 1) / kSlotsPerKey, kWithIndex);
    }
    Entry* const entries = queue.entries.data();
    std::uint32_t* const parent = queue.parents.data();
    std::uint64_t* const slots = slots_.data();
    const std::uint64_t mask = mask_;
    const int hashShift = shift_;
    const std::uint64_t tag = tag_;
    const Entry here = entries[head];

    // Every block's places, all blocks of a word at once: the run of free cells its own cells lie
    // in, and the starts in it that fit the block. Taken in bit
    // order they are the moves block by block in key order, each block's places ascending.
    std::uint64_t nextKey[kRoom];
    std::size_t moves = 0;
    for (int w = 0; w < kWords; ++w) {
      const std::uint64_t at = here.at[w] & kCellBits;
      const std::uint64_t free = ~here.others[w] & usedCells_[w];
      // Upward, adding the start bits carries through each block and the free cells above it,
      // clearing them; no carry passes the clear seventh bit into the next field.
      const std::uint64_t up = free & ~(free + at);
      // Downward, by doubling: the cells 1, then 2 or 3, then 4 below that are free all the way.
      // What the right shifts bring down from the next field lands where these masks are clear.
      const std::uint64_t free2 = free & (free >> 1);
      const std::uint64_t free4 = free2 & (free2 >> 2);
      std::uint64_t down = at | ((at >> 1) & free);
      down |= (down >> 2) & free2;
      down |= (down >> 4) & free4;
      const std::uint64_t run = up | down;
      std::uint64_t places = run & (run >> 1) & ((run >> 2) | twoLong_[w]);
      places ^= at;  // where each block stands now
      // Every move of the block that moved last leads to a sibling reached from the same parent,
      // or the parent: already visited, so not looked up (but a search that records every edge).
      if constexpr (record != Record::kEdges) places &= ~(((here.at[w] & kMovedBits) >> 6) * 127);
      for (; places != 0; places &= places - 1) {
        const KeyChange& change = keyChange_[w][std::countr_zero(places)];
        nextKey[moves++] = (here.key & change.keep) | change.place;
      }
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
      const int lowest = std::countr_zero(changed);
      const PieceCells& piece = pieceCells_[lowest];
      const auto from = static_cast<int>((here.key >> piece.keyShift) & 7);
      const auto to = static_cast<int>((next >> piece.keyShift) & 7);
      const unsigned cells = LineCells(piece.length, from) ^ LineCells(piece.length, to);
      // The cells change along the block's line for its line mates, and one cell of each crossing
      // line for the blocks there.
      const std::uint64_t spread = std::uint64_t{cells} * kFieldOnes;
      const std::uint64_t* const mates = lineMates_[lowest / 3];
      const std::uint64_t* const cross = crossing_[piece.alongX ? 1 : 0][cells];
      Entry& entry = entries[write];
      entry.key = next;
      for (int w = 0; w < kWords; ++w) {
        entry.at[w] = here.at[w] & kCellBits;
        entry.others[w] = here.others[w] ^ (spread & mates[w]) ^ (cross[w] << piece.line);
      }
      entry.at[piece.word] ^= ((std::uint64_t{1} << from) | (std::uint64_t{1} << to) | kMovedBit) << piece.fieldShift;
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

BoardSolver::KeyRange BoardSolver::RangeOf(const Queue& queue) {
  KeyRange range;
  for (std::size_t i = 0; i < queue.size; ++i) range.Add(queue.entries[i].key);
  return range;
}

std::uint32_t BoardSolver::FrozenPieces(const KeyRange& range) const {
  // A block stands still when its field of the key is the same in every position.
  const std::uint64_t varies = range.all ^ range.any;
  std::uint32_t frozen = 0;
  for (int i = 0; i < count_; ++i) {
    if (((varies >> (3 * i)) & 7) == 0) frozen |= std::uint32_t{1} << i;
  }
  return frozen;
}

std::vector<int> BoardSolver::FrozenIndices(const KeyRange& range) const {
  std::vector<int> frozen;
  for (std::uint32_t pieces = FrozenPieces(range); pieces != 0; pieces &= pieces - 1) {
    frozen.push_back(entries_[static_cast<std::size_t>(std::countr_zero(pieces))]);
  }
  std::sort(frozen.begin(), frozen.end());
  return frozen;
}

std::vector<int> BoardSolver::FrozenBlocks(const Board& puzzle) {
  Prepare(puzzle);
  Start(forward_);
  Explore<Goal::kWholeSet, Record::kNothing>(forward_, SIZE_MAX);
  return FrozenIndices(RangeOf(forward_));
}

SolveResult BoardSolver::Solve(const Board& puzzle) {
  Prepare(puzzle);
  Start(forward_);
  Explore<Goal::kWholeSet, Record::kParents>(forward_, SIZE_MAX);
  SolveResult result;
  result.states = forward_.size;
  const KeyRange range = RangeOf(forward_);
  result.cluster = Cluster(range.least);
  result.frozen = FrozenIndices(range);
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
  // The cells of row kMainRow taken by other blocks.
  const PieceCells& main = pieceCells_[mainShift_];
  const auto place = static_cast<unsigned>((position.key >> mainShift_) & 7);
  const auto others = static_cast<unsigned>(position.others[main.word] >> main.fieldShift) & 63;
  return (others >> (place + main.length)) == 0;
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
  analysedSize_ = forward_.size;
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
  reached_.assign(forward_.size, 0);
  order_.resize(forward_.size + 1);  // one past the end takes the write of a neighbour already reached
  std::uint8_t* const reached = reached_.data();
  std::uint32_t* const order = order_.data();
  const std::uint32_t* const neighbours = edges_.data();
  const std::uint32_t* const edgeStart = edgeStart_.data();
  // One pass over the set for its name, its blocks that never move and its solved positions.
  std::size_t tail = 0;
  KeyRange range;
  for (std::size_t i = 0; i < forward_.size; ++i) {
    const Entry& position = forward_.entries[i];
    range.Add(position.key);
    if (!Solved(position.key)) continue;
    reached[i] = 1;
    order[tail++] = static_cast<std::uint32_t>(i);
  }
  analysis.cluster = Cluster(range.least);
  analysis.frozen = FrozenPieces(range) != 0;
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
  analysedSize_ = tail;
  analysedSolvable_ = true;
  // The last layer is the farthest; among its positions take the smallest key.
  analysis.hardest = static_cast<int>(layers_.size()) - 1;
  std::uint64_t hardest = ~std::uint64_t{0};
  for (std::size_t i = layers_.back(); i < tail; ++i) hardest = std::min(hardest, forward_.entries[order[i]].key);
  analysis.hardestStart = Decode(hardest);
  return analysis;
}

Board BoardSolver::PuzzleAt(std::size_t index) const {
  return Decode(forward_.entries[analysedSolvable_ ? order_[index] : index].key);
}

int BoardSolver::DistanceAt(std::size_t index) const {
  if (!analysedSolvable_ || index >= analysedSize_) return -1;
  return static_cast<int>(std::upper_bound(layers_.begin(), layers_.end(), index) - layers_.begin()) - 1;
}

}  // namespace exitrow::solver
