#include "reference/today_catalogue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <iterator>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "reference/today_line_kinds.h"

namespace exitrow::levels::reference::today_catalogue {

namespace {

// Bits 6 apart, from `shift` on, gathered into 6 bits: one line of the crossing axis's occupancy.
unsigned GatherLine(std::uint64_t cells, int shift) {
  constexpr std::uint64_t kStrideBits = 0x041041041ull;
  constexpr std::uint64_t kGather =
      (1ull << 30) | (1ull << 25) | (1ull << 20) | (1ull << 15) | (1ull << 10) | (1ull << 5);
  return static_cast<unsigned>((((cells >> shift) & kStrideBits) * kGather) >> 30) & 63;
}

// The lines in the order the solver's keys list their blocks: the main block's row, the other rows,
// then the columns. Moves keep every block in its line and blocks of a line never pass each other,
// so the lengths of each line's blocks from its low end (its kind) are the same in every position
// of a set: the kinds of all lines, the signature, split the positions into groups that sets never
// cross.
struct LineOfWalk {
  bool alongX;
  int line;
};
constexpr std::array<LineOfWalk, 2 * kBoardSize> kWalkLines{{{true, kMainRow},
                                                             {true, 0},
                                                             {true, 1},
                                                             {true, 2},
                                                             {true, 4},
                                                             {true, 5},
                                                             {false, 0},
                                                             {false, 1},
                                                             {false, 2},
                                                             {false, 3},
                                                             {false, 4},
                                                             {false, 5}}};
static_assert(kMainRow == 3, "the main row leads the walk, the other rows follow in order");
constexpr int kWalkRows = kBoardSize;  // kWalkLines[0 .. 5] are rows

// The main block's row holds it alone: a line of the first kind.
constexpr int kMainKind = 0;
static_assert(solver::today::kLineKinds[kMainKind] == solver::today::LineKind{kMainLength, 0, 0});
constexpr int kEmpty = -1;
// The walk is split into parts where the rows and the first column have their kinds.
constexpr int kPartLines = kWalkRows + 1;

// Every placement of one kind along a line: its blocks' places, in the order of the key's fields
// (3 bits a block), and the index of each key field's placement.
struct KindPlacements {
  int blocks = 0;
  // The blocks fill the line end to end, so they never move: no set of the kind is kept, and the
  // walk passes over it.
  bool fillsLine = false;
  std::vector<solver::today::LinePlacement> at;
  std::array<std::uint16_t, 512> indexOfField{};
};

// The moves along one line of a kind, by the cells of its own blocks and of the blocks crossing it:
// each move's change of the line's placement index and the cells it flips (at most 4 moves: one
// block of 2 alone, or two of 2 at the ends).
struct LineSteps {
  std::uint8_t count = 0;
  std::int8_t delta[4] = {};
  std::uint8_t flip[4] = {};
};
using StepTable = std::array<std::array<LineSteps, 64>, 64>;  // [own cells][crossing cells]

// A kind less one of its blocks: the kind left (kEmpty when none) and, for each placement, the
// index of the placement of the blocks left.
struct KindWithout {
  int kind = kEmpty;
  std::vector<std::uint16_t> placement;
};

struct Placements {
  std::array<KindPlacements, solver::today::kLineKinds.size()> kinds;
  std::array<StepTable, solver::today::kLineKinds.size()> steps{};
  // [walk line][kind][placement]: the cells it covers.
  std::array<std::array<std::vector<CellMask>, solver::today::kLineKinds.size()>, kWalkLines.size()> cells;
  // [kind][block]
  std::array<std::array<KindWithout, 3>, solver::today::kLineKinds.size()> without;

  Placements() {
    for (std::size_t kind = 0; kind < solver::today::kLineKinds.size(); ++kind) {
      KindPlacements& placements = kinds[kind];
      const auto& lengths = solver::today::kLineKinds[kind];
      placements.blocks = solver::today::BlockCount(lengths);
      placements.fillsLine = lengths[0] + lengths[1] + lengths[2] == kBoardSize;
      solver::today::ForEachPlacement(lengths, [&](const solver::today::LinePlacement& at) {
        placements.indexOfField[Field(placements, at)] = static_cast<std::uint16_t>(placements.at.size());
        placements.at.push_back(at);
      });
      for (const auto& each : placements.at) AddSteps(placements, lengths, each, steps[kind]);
      for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
        for (const auto& each : placements.at) {
          CellMask covered = 0;
          for (int k = 0; k < placements.blocks; ++k) covered |= Block(l, lengths, each, k).Cells();
          cells[l][kind].push_back(covered);
        }
      }
    }
    for (std::size_t kind = 0; kind < solver::today::kLineKinds.size(); ++kind) {
      for (int k = 0; k < kinds[kind].blocks; ++k) {
        without[kind][static_cast<std::size_t>(k)] = Without(solver::today::kLineKinds[kind], kinds[kind], k);
      }
    }
  }
  KindWithout Without(const solver::today::LineKind& lengths, const KindPlacements& placements, int k) const {
    KindWithout less;
    solver::today::LineKind left{};
    std::size_t n = 0;
    for (int i = 0; i < placements.blocks; ++i) {
      if (i != k) left[n++] = lengths[static_cast<std::size_t>(i)];
    }
    if (n == 0) {
      less.placement.assign(placements.at.size(), 0);
      return less;
    }
    const auto* found = std::find(solver::today::kLineKinds.begin(), solver::today::kLineKinds.end(), left);
    less.kind = static_cast<int>(found - solver::today::kLineKinds.begin());
    const KindPlacements& target = kinds[static_cast<std::size_t>(less.kind)];
    for (const auto& at : placements.at) {
      solver::today::LinePlacement rest{};
      for (std::size_t i = 0, j = 0; i < static_cast<std::size_t>(placements.blocks); ++i) {
        if (i != static_cast<std::size_t>(k)) rest[j++] = at[i];
      }
      less.placement.push_back(target.indexOfField[Field(target, rest)]);
    }
    return less;
  }
  static unsigned Field(const KindPlacements& placements, const solver::today::LinePlacement& at) {
    unsigned field = 0;
    for (int b = 0; b < placements.blocks; ++b)
      field |= static_cast<unsigned>(at[static_cast<std::size_t>(b)]) << (3 * b);
    return field;
  }
  static void AddSteps(const KindPlacements& placements, const solver::today::LineKind& lengths,
                       const solver::today::LinePlacement& at, StepTable& table) {
    const unsigned own = solver::today::LineCells(lengths, at);
    const int index = placements.indexOfField[Field(placements, at)];
    for (unsigned cross = 0; cross < 64; ++cross) {
      if ((cross & own) != 0) continue;
      LineSteps& entry = table[own][cross];
      solver::today::ForEachLineMove(lengths, at, cross, [&](std::size_t k, int to) {
        solver::today::LinePlacement moved = at;
        moved[k] = to;
        entry.delta[entry.count] = static_cast<std::int8_t>(placements.indexOfField[Field(placements, moved)] - index);
        entry.flip[entry.count] = static_cast<std::uint8_t>(solver::today::LineCells(lengths[k], at[k]) ^
                                                            solver::today::LineCells(lengths[k], to));
        ++entry.count;
      });
    }
  }
  static BoardBlock Block(std::size_t l, const solver::today::LineKind& lengths, const solver::today::LinePlacement& at,
                          int k) {
    const LineOfWalk& line = kWalkLines[l];
    const auto i = static_cast<std::size_t>(k);
    return line.alongX ? BoardBlock::At(at[i], line.line, true, lengths[i])
                       : BoardBlock::At(line.line, at[i], false, lengths[i]);
  }
};
// Made on first use: the tables are about 300 KB, and only the catalogue needs them, not every
// program that links it.
const Placements& AllPlacements() {
  static const Placements kPlacements;
  return kPlacements;
}

// A block along a column in the columns' occupancy: bit x * 6 + y.
CellMask ColumnCells(const BoardBlock& block) {
  return static_cast<CellMask>(solver::today::LineCells(block.length, block.pos)) << (block.line * kBoardSize);
}

// A position of the signature walked so far: the cells taken and its rank, a mixed-radix number
// with one digit per line, the index of the line's placement (the first line the lowest digit).
struct Spot {
  CellMask cells;
  std::uint64_t rank;
};

// A mark for every rank of a signature. Most ranks are no position (their blocks would overlap)
// and are never written, so the marks are mapped from the system unwritten: a page is the
// system's zero page until a mark in it is set, and the pages of a large signature are given
// back once it is walked (its marks are all clear again by then). A job holds the pages its
// positions fall in, not the whole rank space of the largest signature it has met.
class RankMarks {
 public:
  RankMarks() = default;
  RankMarks(const RankMarks&) = delete;
  RankMarks& operator=(const RankMarks&) = delete;
  ~RankMarks() { Unmap(); }

  // Room for ranks 0 .. ranks - 1, all clear.
  void Reserve(std::uint64_t ranks) {
    const std::size_t bytes = ((ranks + 63) / 64 * sizeof(std::uint64_t) + kPage - 1) / kPage * kPage;
    if (bytes <= bytes_) return;
    Unmap();
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    words_ = static_cast<std::uint64_t*>(mapped);
    bytes_ = bytes;
  }
  // Every mark is clear: the pages written go back to the system when there are many.
  void Release(std::uint64_t ranks) {
    if (ranks / 8 >= kKeptBytes) madvise(words_, bytes_, MADV_DONTNEED);
  }
  bool Marked(std::uint64_t rank) const { return (words_[rank / 64] >> (rank % 64) & 1) != 0; }
  void Mark(std::uint64_t rank) { words_[rank / 64] |= std::uint64_t{1} << (rank % 64); }
  void Unmark(std::uint64_t rank) { words_[rank / 64] &= ~(std::uint64_t{1} << (rank % 64)); }
  void Flip(std::uint64_t rank) { words_[rank / 64] ^= std::uint64_t{1} << (rank % 64); }

 private:
  static constexpr std::size_t kPage = 4096;
  static constexpr std::uint64_t kKeptBytes = std::uint64_t{32} << 20;
  void Unmap() {
    if (words_ != nullptr) munmap(words_, bytes_);
    words_ = nullptr;
    bytes_ = 0;
  }
  std::uint64_t* words_ = nullptr;
  std::size_t bytes_ = 0;
};

// A set of ranks, for searches that meet few of a signature's positions: open addressing, kept at
// most half full, emptied by clearing only the slots taken.
class RankSet {
 public:
  // False when the rank was in already.
  bool Insert(std::uint64_t rank) {
    if (2 * (taken_.size() + 1) > slots_.size()) Grow();
    for (std::size_t i = Slot(rank);; i = (i + 1) & mask_) {
      if (slots_[i] == rank) return false;
      if (slots_[i] == kFree) {
        slots_[i] = rank;
        taken_.push_back(i);
        return true;
      }
    }
  }
  void Clear() {
    for (const std::size_t i : taken_) slots_[i] = kFree;
    taken_.clear();
  }

 private:
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};
  std::size_t Slot(std::uint64_t rank) const {
    return static_cast<std::size_t>((rank * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  void Grow() {
    std::vector<std::uint64_t> ranks;
    ranks.reserve(taken_.size());
    for (const std::size_t i : taken_) ranks.push_back(slots_[i]);
    const std::size_t size = std::max<std::size_t>(1024, 2 * slots_.size());
    slots_.assign(size, kFree);
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    taken_.clear();
    for (const std::uint64_t rank : ranks) Insert(rank);
  }
  std::vector<std::uint64_t> slots_;
  std::vector<std::size_t> taken_;  // the slots in use
  std::size_t mask_ = 0;
  int shift_ = 64;
};

struct Part {
  std::vector<Set> sets;
  Summary summary;
};

// The walk over signatures, depth first over the lines, each line's kind in turn (empty first);
// beside it, every placement of the lines chosen so far that does not overlap (the frontier), so a
// kind that leaves no room is passed over with every signature below it.
class SignatureWalk {
 public:
  SignatureWalk(const Options& options, std::atomic<std::uint64_t>& positions, std::atomic<std::uint64_t>& sets)
      : options_(options), sharedPositions_(positions), sharedSets_(sets) {}

  // Every way of choosing the kinds of the part's lines that leaves room for all of them.
  std::vector<std::array<int, kPartLines>> Parts() {
    std::vector<std::array<int, kPartLines>> parts;
    Descend(1, kPartLines, 1, Root(), [&](const std::vector<Spot>&, int) {
      std::array<int, kPartLines> part{};
      std::copy(kinds_.begin(), kinds_.begin() + kPartLines, part.begin());
      parts.push_back(part);
    });
    return parts;
  }

  // Every set of every signature that begins with the part's kinds.
  Part Walk(const std::array<int, kPartLines>& part) {
    part_ = {};
    unflushed_ = 0;
    // Lay the part's lines again, as Parts did, then go on below them.
    int blocks = 1;
    const std::vector<Spot>* frontier = &Root();
    for (std::size_t l = 1; l < static_cast<std::size_t>(kPartLines); ++l) {
      kinds_[l] = part[l];
      if (part[l] != kEmpty) {
        Extend(l, *frontier, frontiers_[l]);
        frontier = &frontiers_[l];
        blocks += placements_.kinds[static_cast<std::size_t>(part[l])].blocks;
      } else {
        strides_[l + 1] = strides_[l];
      }
    }
    Descend(kPartLines, kWalkLines.size() - 1, blocks, *frontier,
            [&](const std::vector<Spot>& leaf, int leafBlocks) { LastLine(leaf, leafBlocks); });
    Flush();
    return std::move(part_);
  }

 private:
  // The main block's row, which holds it alone.
  const std::vector<Spot>& Root() {
    kinds_[0] = kMainKind;
    strides_[0] = 1;
    Extend(0, {Spot{0, 0}}, frontiers_[0]);
    return frontiers_[0];
  }

  // frontiers_[l] from the frontier of the lines before l, line l of kind kinds_[l].
  void Extend(std::size_t l, const std::vector<Spot>& from, std::vector<Spot>& to) {
    const auto kind = static_cast<std::size_t>(kinds_[l]);
    const std::vector<CellMask>& cells = placements_.cells[l][kind];
    const std::uint64_t stride = strides_[l];
    to.clear();
    for (const Spot& spot : from) {
      for (std::size_t p = 0; p < cells.size(); ++p) {
        if ((spot.cells & cells[p]) == 0) to.push_back({spot.cells | cells[p], spot.rank + p * stride});
      }
    }
    strides_[l + 1] = stride * cells.size();
  }

  // Lines l up to `last` (not included), every kind in turn; `leaf` gets each frontier that fits,
  // with the number of blocks on it.
  template <typename Leaf>
  void Descend(std::size_t l, std::size_t last, int blocks, const std::vector<Spot>& frontier, Leaf&& leaf) {
    if (l == last) {
      leaf(frontier, blocks);
      return;
    }
    kinds_[l] = kEmpty;
    strides_[l + 1] = strides_[l];
    Descend(l + 1, last, blocks, frontier, leaf);
    for (std::size_t kind = 0; kind < solver::today::kLineKinds.size(); ++kind) {
      const int more = placements_.kinds[kind].blocks;
      if (blocks + more > options_.maxBlocks || placements_.kinds[kind].fillsLine) continue;
      kinds_[l] = static_cast<int>(kind);
      Extend(l, frontier, frontiers_[l]);
      if (frontiers_[l].empty()) continue;
      Descend(l + 1, last, blocks + more, frontiers_[l], leaf);
    }
    kinds_[l] = kEmpty;
  }

  // The last line's kinds in turn, as Descend does, but its placements are not listed: the walk
  // over the signature's positions lays them as it goes, so a job's memory is not a list of every
  // position of its largest signature.
  void LastLine(const std::vector<Spot>& frontier, int blocks) {
    const std::size_t l = kWalkLines.size() - 1;
    kinds_[l] = kEmpty;
    strides_[l + 1] = strides_[l];
    Leaf(frontier, nullptr);
    for (std::size_t kind = 0; kind < solver::today::kLineKinds.size(); ++kind) {
      if (blocks + placements_.kinds[kind].blocks > options_.maxBlocks || placements_.kinds[kind].fillsLine) continue;
      kinds_[l] = static_cast<int>(kind);
      const std::vector<CellMask>& cells = placements_.cells[l][kind];
      strides_[l + 1] = strides_[l] * cells.size();
      Leaf(frontier, &cells);
    }
    kinds_[l] = kEmpty;
  }

  // Every position of one signature: the first of each set not yet seen floods the whole set,
  // marking it seen (the rest of the set all comes later in the walk). A seen mark is cleared as it
  // is passed, so the marks are all clear again for the next signature. The frontier lists
  // positions by the main block's place first (its line is the rank's lowest digit but the first
  // laid), so walking it backward meets every solved position first: a set first met at a position
  // that is not solved has none and needs no distances. `last`: the placements of the last line,
  // laid on each position of the frontier in the order Extend would list them; none when it is
  // empty.
  void Leaf(const std::vector<Spot>& frontier, const std::vector<CellMask>* last) {
    const std::uint64_t rankSpace = strides_[kWalkLines.size()];
    seen_.Reserve(rankSpace);
    SetMovers(kinds_, strides_, movers_);
    const std::uint64_t mainPlaces = strides_[1];
    const auto visit = [&](std::uint64_t rank) {
      if (++unflushed_ >= 4096) Flush();
      if (seen_.Marked(rank)) {
        seen_.Unmark(rank);
        return;
      }
      if (Flood(rank)) {
        ++part_.summary.sets;
        ++unflushedSets_;
        if (rank % mainPlaces == static_cast<std::uint64_t>(kExitColumn)) Analyse(mainPlaces);
      }
      seen_.Unmark(rank);  // passed already
    };
    const std::uint64_t stride = strides_[kWalkLines.size() - 1];
    for (auto spot = frontier.rbegin(); spot != frontier.rend(); ++spot) {
      if (last == nullptr) {
        visit(spot->rank);
        continue;
      }
      for (std::size_t p = last->size(); p-- > 0;) {
        if ((spot->cells & (*last)[p]) == 0) visit(spot->rank + p * stride);
      }
    }
    seen_.Release(rankSpace);
  }

  struct Node {
    std::uint64_t rank;
    std::uint64_t rows;     // cells of the blocks along rows, bit y * 6 + x
    std::uint64_t columns;  // cells of the blocks along columns, bit x * 6 + y
  };
  struct Mover {
    const StepTable* steps;
    std::int64_t stride;
    int ownShift;
    int crossShift;
  };
  // The lines of a signature that hold blocks, rows first.
  struct Movers {
    std::array<Mover, kWalkLines.size()> at{};
    std::size_t count = 0;
    std::size_t rows = 0;  // at[0 .. rows - 1] move along rows
  };
  using Kinds = std::array<int, kWalkLines.size()>;
  using Strides = std::array<std::uint64_t, kWalkLines.size() + 1>;  // [l]: the rank's digit of line l

  void SetMovers(const Kinds& kinds, const Strides& strides, Movers& movers) const {
    movers.rows = 0;
    movers.count = 0;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      if (kinds[l] == kEmpty) continue;
      const LineOfWalk& line = kWalkLines[l];
      movers.at[movers.count++] = {&placements_.steps[static_cast<std::size_t>(kinds[l])],
                                   static_cast<std::int64_t>(strides[l]), line.line * kBoardSize, line.line};
      if (line.alongX) movers.rows = movers.count;
    }
  }

  // Every neighbour of `node` not met yet, queued and its mark flipped: met is marked while
  // flooding or searching forward (kMetIsMarked), unmarked while searching back from the solved
  // positions of a set whose every position is marked (`node` is a copy: it may come from the
  // queue it grows).
  template <bool kMetIsMarked>
  static void Expand(const Movers& movers, RankMarks& marks, const Node node, std::vector<Node>& queue) {
    Expand(movers, node, queue, [&](std::uint64_t rank) {
      if (marks.Marked(rank) == kMetIsMarked) return false;
      marks.Flip(rank);
      return true;
    });
  }
  // The same, where `meet(rank)` says whether the position was not met before, and marks it met.
  template <typename Meet>
  static void Expand(const Movers& movers, const Node node, std::vector<Node>& queue, Meet&& meet) {
    for (std::size_t m = 0; m < movers.count; ++m) {
      const Mover& mover = movers.at[m];
      const bool alongX = m < movers.rows;
      const std::uint64_t own = (alongX ? node.rows : node.columns) >> mover.ownShift & 63;
      const unsigned cross = GatherLine(alongX ? node.columns : node.rows, mover.crossShift);
      const LineSteps& steps = (*mover.steps)[own][cross];
      for (std::uint8_t k = 0; k < steps.count; ++k) {
        const std::uint64_t rank = node.rank + static_cast<std::uint64_t>(steps.delta[k] * mover.stride);
        if (!meet(rank)) continue;
        const std::uint64_t flip = static_cast<std::uint64_t>(steps.flip[k]) << mover.ownShift;
        queue.push_back({rank, alongX ? node.rows ^ flip : node.rows, alongX ? node.columns : node.columns ^ flip});
      }
    }
  }

  // The set of the position at `rank`, into set_ (marked in seen_). False when a block of the set
  // never moves: a block that moves leaves a cell of its first place empty of its own axis's blocks
  // in the position right after, so a block stands still exactly when its cells are taken in every
  // position.
  bool Flood(std::uint64_t rank) {
    const Board board = BoardOf(rank);
    const Node start = NodeOf(board, rank);
    set_.clear();
    set_.push_back(start);
    seen_.Mark(rank);
    std::uint64_t rows = start.rows;
    std::uint64_t columns = start.columns;
    for (std::size_t head = 0; head < set_.size(); ++head) {
      rows &= set_[head].rows;
      columns &= set_[head].columns;
      Expand<true>(movers_, seen_, set_[head], set_);
    }
    return std::none_of(board.blocks.begin(), board.blocks.end(), [&](const BoardBlock& block) {
      const CellMask cells = block.alongX ? block.Cells() : ColumnCells(block);
      return (cells & (block.alongX ? rows : columns)) == cells;
    });
  }

  // The distances of set_ from its solved positions, by a search from all of them at once (moves
  // are reversible), then the set's hardest start, kept when it is minimal.
  void Analyse(std::uint64_t mainPlaces) {
    Summary& summary = part_.summary;
    ++summary.solvable;
    // Every position of the set is marked in seen_: the search back clears the marks of the
    // positions it reaches (all of them), and they are set again after it, so no second bitmap
    // of the signature's size is needed.
    byDistance_.clear();
    for (const Node& node : set_) {
      if (node.rank % mainPlaces != static_cast<std::uint64_t>(kExitColumn)) continue;
      seen_.Unmark(node.rank);
      byDistance_.push_back(node);
    }
    histogram_.clear();
    std::size_t layer = 0;
    std::size_t head = 0;
    while (layer < byDistance_.size()) {
      const std::size_t end = byDistance_.size();
      histogram_.push_back(static_cast<std::uint32_t>(end - layer));
      for (head = layer; head < end; ++head) Expand<false>(movers_, seen_, byDistance_[head], byDistance_);
      if (byDistance_.size() == end) break;
      layer = end;
    }
    for (const Node& node : set_) seen_.Mark(node.rank);
    const int moves = static_cast<int>(histogram_.size()) - 1;
    if (moves < options_.minMoves) return;
    // Any of the farthest positions could be the level, so the set is kept when one of them is
    // minimal: the first such by the solver's order of keys is its start.
    farthest_.clear();
    for (std::size_t i = layer; i < byDistance_.size(); ++i) {
      farthest_.emplace_back(KeyOf(byDistance_[i].rank), byDistance_[i].rank);
    }
    std::sort(farthest_.begin(), farthest_.end());
    const std::size_t first = FirstMinimal(moves);
    if (first == farthest_.size()) return;
    ++summary.written;
    if (first > 0) ++summary.notFirstStart;
    part_.sets.push_back({BoardOf(farthest_[first].second), moves, set_.size(), histogram_});
  }

  // The first of farthest_ that is minimal (farthest_.size() when none is): that no block is
  // decoration, that is that without it the start is less than `moves` from an exit.
  //
  // Block b is tested in all farthest starts at once, by one search over the positions without b
  // from all of them together, as far as moves - 2: when none comes within reach of a way out, b
  // is decoration in every one and the set has no minimal start (the usual case, at the cost of
  // about one start's search, as the starts' neighbourhoods overlap). Only when every block's
  // search finds a way out are the starts tested one by one, the first minimal one ending it, and
  // each block only where the starts less it are more than one position. Each test is exact, so
  // the start found is the first minimal one in key order.
  std::size_t FirstMinimal(int moves) {
    blocks_.clear();
    for (std::size_t l = 1; l < kWalkLines.size(); ++l) {
      if (kinds_[l] == kEmpty) continue;
      for (int k = 0; k < placements_.kinds[static_cast<std::size_t>(kinds_[l])].blocks; ++k) blocks_.push_back({l, k});
    }
    // The block that was decoration last time is likely to be again (blocks keep their order in
    // every position of a signature).
    const std::size_t rotated = likely_ < blocks_.size() ? likely_ : 0;
    std::rotate(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(rotated), blocks_.end());
    const auto original = [&](std::size_t b) { return (b + rotated) % blocks_.size(); };
    // [b]: still to be tested start by start; not when all farthest starts less b are one position
    // and the search from it found b is not decoration.
    untested_.assign(blocks_.size(), 1);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      Without(blocks_[b]);
      subSet_.clear();
      for (const auto& [key, rank] : farthest_) subSet_.push_back(Less(rank, blocks_[b]));
      std::sort(subSet_.begin(), subSet_.end(), [](const Node& x, const Node& y) { return x.rank < y.rank; });
      subSet_.erase(
          std::unique(subSet_.begin(), subSet_.end(), [](const Node& x, const Node& y) { return x.rank == y.rank; }),
          subSet_.end());
      const bool one = subSet_.size() == 1;
      if (FarFromExits(moves)) {
        likely_ = original(b);
        return farthest_.size();
      }
      untested_[b] = one ? 0 : 1;
    }
    for (std::size_t i = 0; i < farthest_.size(); ++i) {
      bool minimal = true;
      for (std::size_t b = 0; b < blocks_.size() && minimal; ++b) {
        if (untested_[b] == 0 || !IsDecoration(farthest_[i].second, blocks_[b], moves)) continue;
        minimal = false;
        likely_ = original(b);
      }
      if (minimal) return i;
    }
    return farthest_.size();
  }

  struct BlockAt {
    std::size_t line;  // in walk order
    int k;             // of the line's blocks
  };

  // The signature less the block: sub_.
  void Without(const BlockAt& block) {
    sub_.kinds = kinds_;
    sub_.kinds[block.line] =
        placements_.without[static_cast<std::size_t>(kinds_[block.line])][static_cast<std::size_t>(block.k)].kind;
    sub_.strides[0] = 1;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      sub_.strides[l + 1] =
          sub_.strides[l] *
          (sub_.kinds[l] == kEmpty ? 1 : placements_.kinds[static_cast<std::size_t>(sub_.kinds[l])].at.size());
    }
    SetMovers(sub_.kinds, sub_.strides, sub_.movers);
  }

  // The position at `rank` of the signature less the block, in sub_ (set by Without).
  Node Less(std::uint64_t rank, const BlockAt& block) const {
    const std::size_t l = block.line;
    const auto kind = static_cast<std::size_t>(kinds_[l]);
    const KindPlacements& placements = placements_.kinds[kind];
    const std::size_t digit = (rank / strides_[l]) % placements.at.size();
    const std::uint64_t low = rank % strides_[l];
    const std::uint64_t high = rank / strides_[l + 1];
    Node node = NodeOf(BoardOf(rank), rank);
    node.rank = low + placements_.without[kind][static_cast<std::size_t>(block.k)].placement[digit] * sub_.strides[l] +
                high * sub_.strides[l + 1];
    const BoardBlock taken = Placements::Block(l, solver::today::kLineKinds[kind], placements.at[digit], block.k);
    (taken.alongX ? node.rows : node.columns) &= ~(taken.alongX ? taken.Cells() : ColumnCells(taken));
    return node;
  }

  // Nothing stands between the main block and the exit: one move solves the position.
  bool WayOut(const Node& node) const {
    const auto place = static_cast<int>(node.rank % strides_[1]);
    return (GatherLine(node.columns, kMainRow) >> (place + kMainLength)) == 0;
  }

  // The block is decoration at the farthest start `rank`: without it the start is still `moves`
  // from an exit, so no position within moves - 2 of it has a way out.
  bool IsDecoration(std::uint64_t rank, const BlockAt& block, int moves) {
    Without(block);
    subSet_.clear();
    subSet_.push_back(Less(rank, block));
    return FarFromExits(moves);
  }

  // No position within moves - 2 of those in subSet_ (distinct positions of the signature less a
  // block) has a way out: each of them is still `moves` from an exit.
  bool FarFromExits(int moves) {
    if (moves < 2) return true;
    met_.Clear();
    for (const Node& node : subSet_) met_.Insert(node.rank);
    bool found = std::any_of(subSet_.begin(), subSet_.end(), [&](const Node& node) { return WayOut(node); });
    const auto meet = [&](std::uint64_t rank) { return met_.Insert(rank); };
    std::size_t layer = 0;
    for (int depth = 0; depth < moves - 2 && !found; ++depth) {
      const std::size_t end = subSet_.size();
      for (std::size_t head = layer; head < end && !found; ++head) {
        const std::size_t from = subSet_.size();
        Expand(sub_.movers, subSet_[head], subSet_, meet);
        for (std::size_t n = from; n < subSet_.size() && !found; ++n) found = WayOut(subSet_[n]);
      }
      if (subSet_.size() == end) break;
      layer = end;
    }
    return !found;
  }

  Node NodeOf(const Board& board, std::uint64_t rank) const {
    Node node{rank, 0, 0};
    for (const BoardBlock& block : board.blocks) {
      (block.alongX ? node.rows : node.columns) |= block.alongX ? block.Cells() : ColumnCells(block);
    }
    return node;
  }

  // The solver's key of a position: 3 bits a block, its place along its line, lines in walk order.
  std::uint64_t KeyOf(std::uint64_t rank) const {
    std::uint64_t key = 0;
    int shift = 0;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      if (kinds_[l] == kEmpty) continue;
      const KindPlacements& placements = placements_.kinds[static_cast<std::size_t>(kinds_[l])];
      const auto& at = placements.at[(rank / strides_[l]) % placements.at.size()];
      key |= static_cast<std::uint64_t>(Placements::Field(placements, at)) << shift;
      shift += 3 * placements.blocks;
    }
    return key;
  }

  Board BoardOf(std::uint64_t rank) const {
    Board board;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      if (kinds_[l] == kEmpty) continue;
      const auto kind = static_cast<std::size_t>(kinds_[l]);
      const KindPlacements& placements = placements_.kinds[kind];
      const std::size_t index = (rank / strides_[l]) % placements.at.size();
      for (int k = 0; k < placements.blocks; ++k) {
        board.blocks.push_back(Placements::Block(l, solver::today::kLineKinds[kind], placements.at[index], k));
      }
    }
    return board;  // the main block first: its line leads the walk
  }

  void Flush() {
    part_.summary.positions += unflushed_;
    sharedPositions_ += unflushed_;
    sharedSets_ += unflushedSets_;
    unflushed_ = 0;
    unflushedSets_ = 0;
  }

  const Placements& placements_ = AllPlacements();
  const Options& options_;
  std::atomic<std::uint64_t>& sharedPositions_;
  std::atomic<std::uint64_t>& sharedSets_;
  Kinds kinds_{};
  Strides strides_{};
  std::array<std::vector<Spot>, kWalkLines.size()> frontiers_;
  RankMarks seen_;  // by rank, within the signature at hand
  Movers movers_;
  // The signature less one block, and the marks of its positions, for the minimality tests.
  struct {
    Kinds kinds;
    Strides strides;
    Movers movers;
  } sub_{};
  RankSet met_;  // positions of the signature less a block met by the search at hand
  std::vector<Node> subSet_;
  std::vector<BlockAt> blocks_;         // of the set at hand but its main block
  std::size_t likely_ = 0;              // in blocks_, the block last found decoration
  std::vector<std::uint8_t> untested_;  // by blocks_
  std::vector<Node> set_;
  std::vector<Node> byDistance_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> farthest_;  // (key, rank) of the farthest positions
  std::vector<std::uint32_t> histogram_;
  Part part_;
  std::uint64_t unflushed_ = 0;
  std::uint64_t unflushedSets_ = 0;
};

}  // namespace

Summary Enumerate(const Options& options, const std::function<void(const Set&)>& write) {
  std::atomic<std::uint64_t> positions{0};
  std::atomic<std::uint64_t> sets{0};
  SignatureWalk walk(options, positions, sets);
  const auto parts = walk.Parts();
  Summary summary;
  for (std::size_t index = options.sampleOffset; index < parts.size(); index += options.sampleEvery) {
    const Part part = walk.Walk(parts[index]);
    for (const Set& set : part.sets) write(set);
    summary.positions += part.summary.positions;
    summary.sets += part.summary.sets;
    summary.solvable += part.summary.solvable;
    summary.written += part.summary.written;
    summary.notFirstStart += part.summary.notFirstStart;
  }
  return summary;
}

}  // namespace exitrow::levels::reference::today_catalogue
