#include "board_catalogue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/solver/board_solver.h"
#include "core/solver/board_strings.h"
#include "core/solver/line_kinds.h"
#include "parallel.h"
#include "random.h"

namespace exitrow::levels {

namespace {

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
static_assert(solver::kLineKinds[kMainKind] == solver::LineKind{kMainLength, 0, 0});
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
  std::vector<solver::LinePlacement> at;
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
  std::array<KindPlacements, solver::kLineKinds.size()> kinds;
  std::array<StepTable, solver::kLineKinds.size()> steps{};
  // [walk line][kind][placement]: the cells it covers.
  std::array<std::array<std::vector<CellMask>, solver::kLineKinds.size()>, kWalkLines.size()> cells;
  // [kind][cells of the line's own blocks]: their placement's index.
  std::array<std::array<std::uint8_t, 64>, solver::kLineKinds.size()> placementOfCells{};
  // [kind][cells of the line taken]: the placements that fit beside them, in order.
  std::array<std::array<std::vector<std::uint16_t>, 64>, solver::kLineKinds.size()> fitting;
  // [kind][block]
  std::array<std::array<KindWithout, 3>, solver::kLineKinds.size()> without;
  // [kind][cells of a column's own blocks]: bit `crossing cells` is set when the block on the main
  // row can leave it in one move.
  std::array<std::array<std::uint64_t, 64>, solver::kLineKinds.size()> leavesMainRow{};

  Placements() {
    for (std::size_t kind = 0; kind < solver::kLineKinds.size(); ++kind) {
      KindPlacements& placements = kinds[kind];
      const auto& lengths = solver::kLineKinds[kind];
      placements.blocks = solver::BlockCount(lengths);
      placements.fillsLine = lengths[0] + lengths[1] + lengths[2] == kBoardSize;
      solver::ForEachPlacement(lengths, [&](const solver::LinePlacement& at) {
        placements.indexOfField[Field(placements, at)] = static_cast<std::uint16_t>(placements.at.size());
        placements.at.push_back(at);
      });
      for (const auto& each : placements.at) AddSteps(placements, lengths, each, steps[kind]);
      for (std::size_t p = 0; p < placements.at.size(); ++p) {
        placementOfCells[kind][solver::LineCells(lengths, placements.at[p])] = static_cast<std::uint8_t>(p);
      }
      for (const auto& at : placements.at) {
        const unsigned own = solver::LineCells(lengths, at);
        for (unsigned cross = 0; cross < 64; ++cross) {
          if ((cross & own) != 0) continue;
          solver::ForEachLineMove(lengths, at, cross, [&](std::size_t k, int to) {
            constexpr unsigned kMainRowCell = 1u << kMainRow;
            if ((solver::LineCells(lengths[k], at[k]) & kMainRowCell) != 0 &&
                (solver::LineCells(lengths[k], to) & kMainRowCell) == 0) {
              leavesMainRow[kind][own] |= std::uint64_t{1} << cross;
            }
          });
        }
      }
      for (unsigned taken = 0; taken < 64; ++taken) {
        for (std::size_t p = 0; p < placements.at.size(); ++p) {
          if ((solver::LineCells(lengths, placements.at[p]) & taken) == 0) {
            fitting[kind][taken].push_back(static_cast<std::uint16_t>(p));
          }
        }
      }
      for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
        for (const auto& each : placements.at) {
          CellMask covered = 0;
          for (int k = 0; k < placements.blocks; ++k) covered |= Block(l, lengths, each, k).Cells();
          cells[l][kind].push_back(covered);
        }
      }
    }
    for (std::size_t kind = 0; kind < solver::kLineKinds.size(); ++kind) {
      for (int k = 0; k < kinds[kind].blocks; ++k) {
        without[kind][static_cast<std::size_t>(k)] = Without(solver::kLineKinds[kind], kinds[kind], k);
      }
    }
  }
  KindWithout Without(const solver::LineKind& lengths, const KindPlacements& placements, int k) const {
    KindWithout less;
    solver::LineKind left{};
    std::size_t n = 0;
    for (int i = 0; i < placements.blocks; ++i) {
      if (i != k) left[n++] = lengths[static_cast<std::size_t>(i)];
    }
    if (n == 0) {
      less.placement.assign(placements.at.size(), 0);
      return less;
    }
    const auto* found = std::find(solver::kLineKinds.begin(), solver::kLineKinds.end(), left);
    less.kind = static_cast<int>(found - solver::kLineKinds.begin());
    const KindPlacements& target = kinds[static_cast<std::size_t>(less.kind)];
    for (const auto& at : placements.at) {
      solver::LinePlacement rest{};
      for (std::size_t i = 0, j = 0; i < static_cast<std::size_t>(placements.blocks); ++i) {
        if (i != static_cast<std::size_t>(k)) rest[j++] = at[i];
      }
      less.placement.push_back(target.indexOfField[Field(target, rest)]);
    }
    return less;
  }
  static unsigned Field(const KindPlacements& placements, const solver::LinePlacement& at) {
    unsigned field = 0;
    for (int b = 0; b < placements.blocks; ++b)
      field |= static_cast<unsigned>(at[static_cast<std::size_t>(b)]) << (3 * b);
    return field;
  }
  static void AddSteps(const KindPlacements& placements, const solver::LineKind& lengths,
                       const solver::LinePlacement& at, StepTable& table) {
    const unsigned own = solver::LineCells(lengths, at);
    const int index = placements.indexOfField[Field(placements, at)];
    for (unsigned cross = 0; cross < 64; ++cross) {
      if ((cross & own) != 0) continue;
      LineSteps& entry = table[own][cross];
      solver::ForEachLineMove(lengths, at, cross, [&](std::size_t k, int to) {
        solver::LinePlacement moved = at;
        moved[k] = to;
        entry.delta[entry.count] = static_cast<std::int8_t>(placements.indexOfField[Field(placements, moved)] - index);
        entry.flip[entry.count] =
            static_cast<std::uint8_t>(solver::LineCells(lengths[k], at[k]) ^ solver::LineCells(lengths[k], to));
        ++entry.count;
      });
    }
  }
  static BoardBlock Block(std::size_t l, const solver::LineKind& lengths, const solver::LinePlacement& at, int k) {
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
  return static_cast<CellMask>(solver::LineCells(block.length, block.pos)) << (block.line * kBoardSize);
}

// A position of the signature walked so far: the cells taken and its rank, a mixed-radix number
// with one digit per line, the index of the line's placement (the first line the lowest digit).
struct Spot {
  CellMask cells;
  std::uint64_t rank;
};

// A mark for every rank of a signature. Most ranks are no position (their blocks would overlap)
// and are never touched, so the marks are mapped from the system untouched: a page takes memory
// only once a mark in it is read or set, and the pages of a large signature are given back once
// it is walked (its marks are all clear again by then). A job holds the pages its positions fall
// in, not the whole rank space of the largest signature it has met.
//
// The mapping is shared, not private: a private page first read is the system's zero page, and
// writing it then replaces that mapping, which interrupts every core running a job to flush it
// from their address caches (6 % of the CPU time at 15 jobs). Every rank read is written in the
// same signature anyway, so a page given on first read costs no memory the walk would not take.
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
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    words_ = static_cast<std::uint64_t*>(mapped);
    bytes_ = bytes;
  }
  // Every mark is clear: the pages touched go back to the system when there are many.
  void Release(std::uint64_t ranks) {
    if (ranks / 8 >= kKeptBytes) madvise(words_, bytes_, MADV_REMOVE);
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

// The board with its blocks in the order its 36-character form lists them, so that a set written
// and read back is the same set, block for block.
Board InBoardStringOrder(const Board& board) {
  const auto blocks = solver::BlocksFromBoardString(board.ToBoardString());
  return blocks ? ReadBoard(*blocks).board : board;
}

struct Part {
  std::vector<CatalogueSet> sets;
  CatalogueSummary summary;
};

// The walk over signatures, depth first over the lines, each line's kind in turn (empty first);
// beside it, every placement of the lines chosen so far that does not overlap (the frontier), so a
// kind that leaves no room is passed over with every signature below it.
class SignatureWalk {
 public:
  SignatureWalk(const CatalogueOptions& options, std::atomic<std::uint64_t>& positions,
                std::atomic<std::uint64_t>& sets)
      : options_(options), sharedPositions_(positions), sharedSets_(sets) {}

  // Every way of choosing the kinds of the part's lines that leaves room for all of them.
  std::vector<std::array<int, kPartLines>> Parts() {
    // Whether the part's lines leave room depends only on the cells the rows take in the first
    // column, so the lists keep one position for each of those (at most 64, not millions).
    onlyRoom_ = true;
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
    const auto& fitting = placements_.fitting[kind];
    to.clear();
    for (const Spot& spot : from) {
      for (const std::uint16_t p : fitting[LineTaken(l, spot.cells)]) {
        to.push_back({spot.cells | cells[p], spot.rank + p * stride});
      }
    }
    strides_[l + 1] = stride * cells.size();
    if (onlyRoom_) {
      constexpr CellMask kFirstColumn = 0x041041041ull;
      const auto room = [&](const Spot& x, const Spot& y) {
        return (x.cells & kFirstColumn) < (y.cells & kFirstColumn);
      };
      std::sort(to.begin(), to.end(), room);
      to.erase(
          std::unique(to.begin(), to.end(), [&](const Spot& x, const Spot& y) { return !room(x, y) && !room(y, x); }),
          to.end());
    }
  }

  // The cells of walk line l that `cells` takes, bit k for the line's cell k.
  static unsigned LineTaken(std::size_t l, CellMask cells) {
    const LineOfWalk& line = kWalkLines[l];
    return line.alongX ? static_cast<unsigned>(cells >> (line.line * kBoardSize)) & 63
                       : solver::GatherLine(cells, line.line);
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
    for (std::size_t kind = 0; kind < solver::kLineKinds.size(); ++kind) {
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
    Leaf(frontier, false);
    for (std::size_t kind = 0; kind < solver::kLineKinds.size(); ++kind) {
      if (blocks + placements_.kinds[kind].blocks > options_.maxBlocks || placements_.kinds[kind].fillsLine) continue;
      kinds_[l] = static_cast<int>(kind);
      strides_[l + 1] = strides_[l] * placements_.kinds[kind].at.size();
      Leaf(frontier, true);
    }
    kinds_[l] = kEmpty;
  }

  // Every position of one signature: the first of each set not yet seen floods the whole set,
  // marking it seen (the rest of the set all comes later in the walk). A seen mark is cleared as it
  // is passed, so the marks are all clear again for the next signature. The frontier lists
  // positions by the main block's place first (its line is the rank's lowest digit but the first
  // laid), so walking it backward meets every solved position first: a set first met at a position
  // that is not solved has none and needs no distances. `lastLaid`: the last line holds blocks,
  // laid on each position of the frontier in the order Extend would list them.
  void Leaf(const std::vector<Spot>& frontier, bool lastLaid) {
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
      const bool solved = rank % mainPlaces == static_cast<std::uint64_t>(kExitColumn);
      if (solved ? FloodSolved(rank) : Flood(rank)) {
        ++part_.summary.sets;
        ++unflushedSets_;
        if (solved) Analyse();
      }
      seen_.Unmark(rank);  // passed already
    };
    const std::uint64_t stride = strides_[kWalkLines.size() - 1];
    for (auto spot = frontier.rbegin(); spot != frontier.rend(); ++spot) {
      if (!lastLaid) {
        visit(spot->rank);
        continue;
      }
      const auto& fitting = placements_.fitting[static_cast<std::size_t>(kinds_[kWalkLines.size() - 1])]
                                               [LineTaken(kWalkLines.size() - 1, spot->cells)];
      for (auto p = fitting.rbegin(); p != fitting.rend(); ++p) visit(spot->rank + *p * stride);
    }
    seen_.Release(rankSpace);
  }

  struct Node {
    std::uint64_t rank;
    std::uint64_t rows;     // cells of the blocks along rows, bit y * 6 + x
    std::uint64_t columns;  // cells of the blocks along columns, bit x * 6 + y
    // The same cells the other way round, so the cells a line's crossing blocks take of it lie at
    // the line's own shift, with no gather across the words above.
    std::uint64_t rowsAcross;     // bit x * 6 + y
    std::uint64_t columnsAcross;  // bit y * 6 + x

    // Puts the block there, or takes it away.
    void Toggle(const BoardBlock& block) {
      const std::uint64_t own = solver::LineCells(block.length, block.pos);
      if (block.alongX) {
        rows ^= own << (block.line * kBoardSize);
        rowsAcross ^= Across(own) << block.line;
      } else {
        columns ^= own << (block.line * kBoardSize);
        columnsAcross ^= Across(own) << block.line;
      }
    }
    // A line's 6 cells, bit k, as the other axis numbers them: bit k * 6.
    static std::uint64_t Across(std::uint64_t cells) {
      static constexpr auto kAcross = [] {
        std::array<std::uint64_t, 64> across{};
        for (unsigned c = 0; c < 64; ++c) {
          for (int k = 0; k < kBoardSize; ++k) across[c] |= std::uint64_t{c >> k & 1} << (k * kBoardSize);
        }
        return across;
      }();
      return kAcross[cells];
    }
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
    Expand<kMetIsMarked>(movers, marks, node, [&](const Node& next) { queue.push_back(next); });
  }
  // The same, each neighbour not met yet given to `sink`.
  template <bool kMetIsMarked, typename Sink>
  static void Expand(const Movers& movers, RankMarks& marks, const Node node, Sink&& sink) {
    Expand(
        movers, node,
        [&](std::uint64_t rank) {
          if (marks.Marked(rank) == kMetIsMarked) return false;
          marks.Flip(rank);
          return true;
        },
        sink);
  }
  // The same, where `meet(rank)` says whether the position was not met before, and marks it met.
  template <typename Meet>
  static void Expand(const Movers& movers, const Node node, std::vector<Node>& queue, Meet&& meet) {
    Expand(movers, node, meet, [&](const Node& next) { queue.push_back(next); });
  }
  template <typename Meet, typename Sink>
  static void Expand(const Movers& movers, const Node node, Meet&& meet, Sink&& sink) {
    for (std::size_t m = 0; m < movers.count; ++m) {
      const Mover& mover = movers.at[m];
      const bool alongX = m < movers.rows;
      const std::uint64_t own = (alongX ? node.rows : node.columns) >> mover.ownShift & 63;
      const std::uint64_t cross = (alongX ? node.columnsAcross : node.rowsAcross) >> mover.ownShift & 63;
      const LineSteps& steps = (*mover.steps)[own][cross];
      for (std::uint8_t k = 0; k < steps.count; ++k) {
        const std::uint64_t rank = node.rank + static_cast<std::uint64_t>(steps.delta[k] * mover.stride);
        if (!meet(rank)) continue;
        const std::uint64_t flip = static_cast<std::uint64_t>(steps.flip[k]) << mover.ownShift;
        const std::uint64_t across = Node::Across(steps.flip[k]) << mover.crossShift;
        Node next = node;
        next.rank = rank;
        if (alongX) {
          next.rows ^= flip;
          next.rowsAcross ^= across;
        } else {
          next.columns ^= flip;
          next.columnsAcross ^= across;
        }
        sink(next);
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
    for (std::size_t head = 0; head < set_.size(); ++head) Expand<true>(movers_, seen_, set_[head], set_);
    return EveryBlockMoves(board, set_);
  }

  static bool EveryBlockMoves(const Board& board, const std::vector<Node>& set) {
    std::uint64_t rows = ~std::uint64_t{0};
    std::uint64_t columns = ~std::uint64_t{0};
    for (const Node& node : set) {
      rows &= node.rows;
      columns &= node.columns;
    }
    return std::none_of(board.blocks.begin(), board.blocks.end(), [&](const BoardBlock& block) {
      const CellMask cells = block.alongX ? block.Cells() : ColumnCells(block);
      return (cells & (block.alongX ? rows : columns)) == cells;
    });
  }

  // Flood for a set first met at a solved position, which also finds the distances from the solved
  // positions when they can all be reached from this one with the main block staying at the exit:
  // they are then the first layer, met before any other position, and the search goes on layer by
  // layer into byDistance_ and histogram_ (distancesKnown_). A solved position met later is of
  // another such group: the search starts again from every solved position met so far (Restart;
  // it mostly meets the other group soon), at most kRestarts times; then it floods on, and Analyse
  // searches back from all of them as for any set.
  bool FloodSolved(std::uint64_t rank) {
    constexpr int kRestarts = 8;
    const Board board = BoardOf(rank);
    sources_.assign(1, NodeOf(board, rank));
    histogram_.assign(1, static_cast<std::uint32_t>(FirstLayers(byDistance_)));
    std::size_t layer = histogram_[0];
    distancesKnown_ = true;
    for (int restarts = 0;; ++restarts) {
      bool again = false;
      while (layer < byDistance_.size() && !again) {
        const std::size_t end = byDistance_.size();
        histogram_.push_back(static_cast<std::uint32_t>(end - layer));
        for (std::size_t head = layer; head < end && !again; ++head) {
          Expand<true>(movers_, seen_, byDistance_[head], [&](const Node& node) {
            if (Solved(node)) {
              distancesKnown_ = false;
              again = restarts < kRestarts;
            }
            byDistance_.push_back(node);
          });
        }
        farthestFrom_ = layer;
        layer = end;
      }
      if (!again) break;
      layer = Restart();
      distancesKnown_ = true;
    }
    if (!distancesKnown_) std::swap(set_, byDistance_);
    return EveryBlockMoves(board, distancesKnown_ ? byDistance_ : set_);
  }

  // The solved positions sources_, marked, and those met from them with the main block staying at
  // the exit: layer 0, into `layers`, followed by layer 1. Gives the size of layer 0.
  std::size_t FirstLayers(std::vector<Node>& layers) {
    layers.clear();
    for (const Node& source : sources_) {
      seen_.Mark(source.rank);
      layers.push_back(source);
    }
    set_.clear();  // layer 1
    for (std::size_t head = 0; head < layers.size(); ++head) {
      Expand<true>(movers_, seen_, layers[head],
                   [&](const Node& node) { (Solved(node) ? layers : set_).push_back(node); });
    }
    const std::size_t first = layers.size();
    layers.insert(layers.end(), set_.begin(), set_.end());
    return first;
  }

  // FloodSolved met a solved position outside layer 0 while laying layer d (histogram_ holds the
  // layers before it): the layers are laid again from every solved position met, and the search
  // goes on from the layer Restart gives. The layers up to h = (d - 1) / 2 are kept: every solved
  // position outside layer 0 is at least d from it, so more than k from a position of layer k <= h,
  // which is then still k away. The positions within h of the new solved positions are none of
  // those, and are laid from them alone and merged in layer by layer, unless they meet yet another
  // group; then all is laid again.
  std::size_t Restart() {
    const std::size_t h = (histogram_.size() - 1) / 2;
    std::size_t kept = 0;
    for (std::size_t m = 0; m <= h; ++m) kept += histogram_[m];
    sources_.clear();
    for (std::size_t i = kept; i < byDistance_.size(); ++i) {
      seen_.Unmark(byDistance_[i].rank);
      if (Solved(byDistance_[i])) sources_.push_back(byDistance_[i]);
    }
    byDistance_.resize(kept);
    if (h > 0) {
      std::vector<std::size_t>& near = nearLayers_;  // where each layer of nearby_ starts
      near.assign(1, 0);
      near.push_back(FirstLayers(nearby_));
      bool met = false;
      for (std::size_t m = 1; m < h && !met; ++m) {
        const std::size_t end = nearby_.size();
        near.push_back(end);
        for (std::size_t head = near[m]; head < end && !met; ++head) {
          Expand<true>(movers_, seen_, nearby_[head], [&](const Node& node) {
            met = met || Solved(node);
            nearby_.push_back(node);
          });
        }
      }
      near.push_back(nearby_.size());
      if (!met) {
        set_.clear();
        std::size_t from = 0;
        std::size_t layerH = 0;  // where merged layer h starts
        for (std::size_t m = 0; m <= h; ++m) {
          if (m == h) layerH = set_.size();
          const auto oldLayer = byDistance_.begin() + static_cast<std::ptrdiff_t>(from);
          set_.insert(set_.end(), oldLayer, oldLayer + histogram_[m]);
          from += histogram_[m];
          set_.insert(set_.end(), nearby_.begin() + static_cast<std::ptrdiff_t>(near[m]),
                      nearby_.begin() + static_cast<std::ptrdiff_t>(near[m + 1]));
          histogram_[m] += static_cast<std::uint32_t>(near[m + 1] - near[m]);
        }
        std::swap(set_, byDistance_);
        histogram_.resize(h);  // the search counts layer h as it lays the next
        return layerH;
      }
      // The new solved positions are in nearby_'s layer 0.
      byDistance_.insert(byDistance_.end(), nearby_.begin(), nearby_.end());
      sources_.clear();
    }
    for (const Node& node : byDistance_) {
      seen_.Unmark(node.rank);
      if (Solved(node)) sources_.push_back(node);
    }
    histogram_.assign(1, static_cast<std::uint32_t>(FirstLayers(byDistance_)));
    return histogram_[0];
  }

  // The distances of set_ from its solved positions, by a search from all of them at once (moves
  // are reversible), then the set's hardest start, kept when it is minimal.
  void Analyse() {
    CatalogueSummary& summary = part_.summary;
    ++summary.solvable;
    if (!distancesKnown_) {
      // Every position of the set is marked in seen_: the search back clears the marks of the
      // positions it reaches (all of them), and they are set again after it, so no second bitmap
      // of the signature's size is needed.
      byDistance_.clear();
      for (const Node& node : set_) {
        if (!Solved(node)) continue;
        seen_.Unmark(node.rank);
        byDistance_.push_back(node);
      }
      histogram_.clear();
      std::size_t layer = 0;
      while (layer < byDistance_.size()) {
        const std::size_t end = byDistance_.size();
        histogram_.push_back(static_cast<std::uint32_t>(end - layer));
        for (std::size_t head = layer; head < end; ++head)
          Expand<false>(movers_, seen_, byDistance_[head], byDistance_);
        farthestFrom_ = layer;
        if (byDistance_.size() == end) break;
        layer = end;
      }
      for (const Node& node : set_) seen_.Mark(node.rank);
    }
    const int moves = static_cast<int>(histogram_.size()) - 1;
    if (moves < options_.minMoves) return;
    const std::size_t layer = farthestFrom_;
    // Any of the farthest positions could be the level, so the set is kept when one of them is
    // minimal: the first such by the solver's order of keys is its start.
    farthest_.clear();
    for (std::size_t i = layer; i < byDistance_.size(); ++i)
      farthest_.push_back({KeyOf(byDistance_[i]), byDistance_[i]});
    std::sort(farthest_.begin(), farthest_.end(), [](const Farthest& x, const Farthest& y) { return x.key < y.key; });
    const std::size_t first = FirstMinimal(moves);
    if (first == farthest_.size()) return;
    ++summary.written;
    ++summary.writtenByMoves[moves];
    if (first > 0) ++summary.notFirstStart;
    part_.sets.push_back(
        {InBoardStringOrder(BoardOf(farthest_[first].node.rank)), moves, byDistance_.size(), histogram_});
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
    if (blocks_.empty()) return 0;  // the main block alone
    // The likely block first, in all starts at once.
    bool one = false;
    if (DecorationFrom(0, 0, moves, one)) {
      likely_ = original(0);
      return farthest_.size();
    }
    // Then start by start, the block found decoration in the start before tried first (neighbours
    // in key order differ in a block or two); a start less a block that was tested already is not
    // again. The first time a block is decoration in a start, it is tested in all the starts after
    // it at once as well, which ends the search when it is decoration in every one.
    order_.clear();
    for (std::size_t b = one ? 1 : 0; b < blocks_.size(); ++b) order_.push_back(b);
    triedFrom_.assign(blocks_.size(), 0);
    triedFrom_[0] = 1;
    tested_.resize(blocks_.size());
    for (auto& each : tested_) each.clear();
    for (std::size_t i = 0; i < farthest_.size(); ++i) {
      bool minimal = true;
      for (std::size_t at = 0; at < order_.size() && minimal; ++at) {
        const std::size_t b = order_[at];
        if (!IsDecoration(farthest_[i].node, blocks_[b], moves, tested_[b])) continue;
        minimal = false;
        likely_ = original(b);
        std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(at),
                    order_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        if (triedFrom_[b] != 0 || i + 1 == farthest_.size()) continue;
        triedFrom_[b] = 1;
        if (DecorationFrom(b, i + 1, moves, one)) return farthest_.size();
        // Not decoration in the one position all the later starts less it make.
        if (one) order_.erase(order_.begin());
      }
      if (minimal) return i;
    }
    return farthest_.size();
  }

  // Block b is decoration in every farthest start from `from` on, by one search from all of them
  // less it; `one`: they make one position less it.
  bool DecorationFrom(std::size_t b, std::size_t from, int moves, bool& one) {
    Without(blocks_[b]);
    subSet_.clear();
    for (std::size_t i = from; i < farthest_.size(); ++i) subSet_.push_back(Less(farthest_[i].node, blocks_[b]));
    std::sort(subSet_.begin(), subSet_.end(), [](const Node& x, const Node& y) { return x.rank < y.rank; });
    subSet_.erase(
        std::unique(subSet_.begin(), subSet_.end(), [](const Node& x, const Node& y) { return x.rank == y.rank; }),
        subSet_.end());
    one = subSet_.size() == 1;
    return FarFromExits(moves);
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
    for (int x = 0; x < kBoardSize; ++x) {
      const int kind = sub_.kinds[static_cast<std::size_t>(kWalkRows + x)];
      sub_.leavesMainRow[static_cast<std::size_t>(x)] =
          kind == kEmpty ? nullptr : &placements_.leavesMainRow[static_cast<std::size_t>(kind)];
    }
  }

  // The position at `rank` of the signature less the block, in sub_ (set by Without).
  Node Less(const Node& start, const BlockAt& block) const {
    const std::size_t l = block.line;
    const auto kind = static_cast<std::size_t>(kinds_[l]);
    const KindPlacements& placements = placements_.kinds[kind];
    const std::size_t digit = PlacementAt(start, l);
    const std::uint64_t low = start.rank % strides_[l];
    const std::uint64_t high = start.rank / strides_[l + 1];
    Node node = start;
    node.rank = low + placements_.without[kind][static_cast<std::size_t>(block.k)].placement[digit] * sub_.strides[l] +
                high * sub_.strides[l + 1];
    const BoardBlock taken = Placements::Block(l, solver::kLineKinds[kind], placements.at[digit], block.k);
    node.Toggle(taken);
    return node;
  }

  // Where the main block stands (it is alone in its row), and whether at the exit: from the cells,
  // as the rank would take a division.
  static int MainPlace(const Node& node) {
    return std::countr_zero(static_cast<unsigned>(node.rows >> (kMainRow * kBoardSize)) & 63);
  }
  static bool Solved(const Node& node) { return MainPlace(node) == kExitColumn; }

  // The blocks between the main block and the exit (each crosses the main row along its column):
  // each must move before the main block leaves, so at least as many moves as there are stand
  // before a way out.
  static int Blockers(const Node& node) {
    const int place = MainPlace(node);
    // A table, as a portable build has no popcount instruction.
    static constexpr auto kCount = [] {
      std::array<std::uint8_t, 64> count{};
      for (unsigned cells = 0; cells < 64; ++cells) count[cells] = static_cast<std::uint8_t>(std::popcount(cells));
      return count;
    }();
    return kCount[(node.columnsAcross >> (kMainRow * kBoardSize) & 63) >> (place + kMainLength)];
  }
  // Nothing stands between the main block and the exit: one move solves the position.
  static bool WayOut(const Node& node) { return Blockers(node) == 0; }
  // Some blocker of a position of the signature less a block (sub_) cannot leave the main row in
  // one move. It stays so until a block that is no blocker moves (the blockers are in other
  // columns, and its own moves keep its run of free cells), so a way out is one move further.
  bool BlockerStuck(const Node& node) const {
    const int place = MainPlace(node);
    auto blockers = static_cast<unsigned>(node.columnsAcross >> (kMainRow * kBoardSize) & 63) >>
                    (place + kMainLength) << (place + kMainLength);
    for (; blockers != 0; blockers &= blockers - 1) {
      const int x = std::countr_zero(blockers);
      const std::uint64_t own = node.columns >> (x * kBoardSize) & 63;
      const std::uint64_t cross = node.rowsAcross >> (x * kBoardSize) & 63;
      if (((*sub_.leavesMainRow[static_cast<std::size_t>(x)])[own] >> cross & 1) == 0) return true;
    }
    return false;
  }

  // The block is decoration at the farthest start `rank`: without it the start is still `moves`
  // from an exit, so no position within moves - 2 of it has a way out.
  // `tested`: the starts less the block tested so far, with the answer.
  bool IsDecoration(const Node& start, const BlockAt& block, int moves,
                    std::vector<std::pair<std::uint64_t, bool>>& tested) {
    Without(block);
    subSet_.clear();
    subSet_.push_back(Less(start, block));
    const std::uint64_t less = subSet_.back().rank;
    const auto known = std::find_if(tested.begin(), tested.end(), [&](const auto& each) { return each.first == less; });
    if (known != tested.end()) return known->second;
    const bool decoration = FarFromExits(moves);
    tested.emplace_back(less, decoration);
    return decoration;
  }

  // No position within moves - 2 of those in subSet_ (distinct positions of the signature less a
  // block) has a way out: each of them is still `moves` from an exit.
  bool FarFromExits(int moves) {
    if (moves < 2) return true;
    met_.Clear();
    for (const Node& node : subSet_) met_.Insert(node.rank);
    bool found = std::any_of(subSet_.begin(), subSet_.end(), [&](const Node& node) { return WayOut(node); });
    const auto meet = [&](std::uint64_t rank) { return met_.Insert(rank); };
    // A position is first met at its least depth, so one whose blockers cannot all move aside
    // within the depth left (one more when one of them is stuck) leads to no way out in reach: it
    // is not queued.
    const int reach = moves - 2;
    std::size_t layer = 0;
    for (int depth = 0; depth < reach && !found; ++depth) {
      const std::size_t end = subSet_.size();
      const int left = reach - depth - 1;
      for (std::size_t head = layer; head < end && !found; ++head) {
        std::size_t kept = subSet_.size();
        Expand(sub_.movers, subSet_[head], subSet_, meet);
        for (std::size_t n = kept; n < subSet_.size(); ++n) {
          const int blockers = Blockers(subSet_[n]);
          if (blockers == 0) {
            found = true;
            break;
          }
          if (blockers < left || (blockers == left && !BlockerStuck(subSet_[n]))) subSet_[kept++] = subSet_[n];
        }
        subSet_.resize(kept);
      }
      if (subSet_.size() == end) break;
      layer = end;
    }
    return !found;
  }

  Node NodeOf(const Board& board, std::uint64_t rank) const {
    Node node{rank, 0, 0, 0, 0};
    for (const BoardBlock& block : board.blocks) node.Toggle(block);
    return node;
  }

  // The solver's key of a position: 3 bits a block, its place along its line, lines in walk order.
  std::uint64_t KeyOf(const Node& node) const {
    std::uint64_t key = 0;
    int shift = 0;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      if (kinds_[l] == kEmpty) continue;
      const KindPlacements& placements = placements_.kinds[static_cast<std::size_t>(kinds_[l])];
      const auto& at = placements.at[PlacementAt(node, l)];
      key |= static_cast<std::uint64_t>(Placements::Field(placements, at)) << shift;
      shift += 3 * placements.blocks;
    }
    return key;
  }

  // The index of the placement of walk line l's blocks (a line that holds some): its digit of the
  // rank, read from the cells without dividing.
  std::size_t PlacementAt(const Node& node, std::size_t l) const {
    const LineOfWalk& line = kWalkLines[l];
    const std::uint64_t own = (line.alongX ? node.rows : node.columns) >> (line.line * kBoardSize) & 63;
    return placements_.placementOfCells[static_cast<std::size_t>(kinds_[l])][own];
  }

  Board BoardOf(std::uint64_t rank) const {
    Board board;
    for (std::size_t l = 0; l < kWalkLines.size(); ++l) {
      if (kinds_[l] == kEmpty) continue;
      const auto kind = static_cast<std::size_t>(kinds_[l]);
      const KindPlacements& placements = placements_.kinds[kind];
      const std::size_t index = (rank / strides_[l]) % placements.at.size();
      for (int k = 0; k < placements.blocks; ++k) {
        board.blocks.push_back(Placements::Block(l, solver::kLineKinds[kind], placements.at[index], k));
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
  const CatalogueOptions& options_;
  std::atomic<std::uint64_t>& sharedPositions_;
  std::atomic<std::uint64_t>& sharedSets_;
  Kinds kinds_{};
  Strides strides_{};
  std::array<std::vector<Spot>, kWalkLines.size()> frontiers_;
  bool onlyRoom_ = false;  // listing the parts: the frontiers tell only whether there is room
  RankMarks seen_;         // by rank, within the signature at hand
  Movers movers_;
  // The signature less one block, and the marks of its positions, for the minimality tests.
  struct {
    Kinds kinds;
    Strides strides;
    Movers movers;
    std::array<const std::array<std::uint64_t, 64>*, kBoardSize> leavesMainRow;  // by column
  } sub_{};
  RankSet met_;  // positions of the signature less a block met by the search at hand
  std::vector<Node> subSet_;
  std::vector<BlockAt> blocks_;          // of the set at hand but its main block
  std::size_t likely_ = 0;               // in blocks_, the block last found decoration
  std::vector<std::uint8_t> triedFrom_;  // by blocks_: DecorationFrom tried it already
  std::vector<std::size_t> order_;       // of blocks_ to test start by start, the latest decoration first
  std::vector<std::vector<std::pair<std::uint64_t, bool>>> tested_;  // by blocks_: for IsDecoration
  std::vector<Node> set_;
  std::vector<Node> byDistance_;
  std::vector<Node> sources_;  // the solved positions FloodSolved starts from
  std::vector<Node> nearby_;   // positions near the solved positions a restart adds
  std::vector<std::size_t> nearLayers_;
  bool distancesKnown_ = false;   // FloodSolved found byDistance_ and histogram_ itself
  std::size_t farthestFrom_ = 0;  // in byDistance_
  struct Farthest {
    std::uint64_t key;  // the solver's
    Node node;
  };
  std::vector<Farthest> farthest_;
  std::vector<std::uint32_t> histogram_;
  Part part_;
  std::uint64_t unflushed_ = 0;
  std::uint64_t unflushedSets_ = 0;
};

}  // namespace

std::string CatalogueSet::ToLine() const {
  return fmt::format("{} {} {} {}", moves, states, start.ToBoardString(), fmt::join(histogram, ","));
}

bool CatalogueSet::FromLine(const std::string& line, CatalogueSet& out) {
  std::istringstream fields(line);
  std::string board;
  std::string histogram;
  if (!(fields >> out.moves >> out.states >> board >> histogram)) return false;
  const auto blocks = solver::BlocksFromBoardString(board);
  if (!blocks) return false;
  ParsedLevel parsed = ReadBoard(*blocks);
  if (!parsed.Ok()) return false;
  out.start = std::move(parsed.board);
  out.histogram.clear();
  std::istringstream counts(histogram);
  for (std::string count; std::getline(counts, count, ',');) {
    try {
      out.histogram.push_back(static_cast<std::uint32_t>(std::stoul(count)));
    } catch (const std::exception&) {
      return false;
    }
  }
  return out.moves > 0 && out.histogram.size() == static_cast<std::size_t>(out.moves) + 1;
}

CatalogueSummary BoardCatalogue::Enumerate(const CatalogueOptions& options,
                                           const std::function<void(const CatalogueSet&)>& write,
                                           const std::function<void(const CatalogueProgress&)>& progress) {
  std::atomic<std::uint64_t> positions{0};
  std::atomic<std::uint64_t> sets{0};
  std::vector<std::array<int, kPartLines>> parts;
  const auto all = SignatureWalk(options, positions, sets).Parts();
  for (std::size_t i = options.sampleOffset; i < all.size(); i += std::max<std::size_t>(1, options.sampleEvery)) {
    parts.push_back(all[i]);
  }
  struct Walker {
    std::optional<SignatureWalk> walk;
  };
  CatalogueSummary summary;
  std::atomic<std::size_t> partsDone{0};  // finished, whether written yet or not
  OrderedParallelFor<Walker, Part>(
      parts.size(), options.jobs,
      [&](std::size_t index, Walker& walker) {
        if (!walker.walk) walker.walk.emplace(options, positions, sets);
        Part part = walker.walk->Walk(parts[index]);
        ++partsDone;
        return part;
      },
      [&](std::size_t, Part&& part) {
        for (const CatalogueSet& set : part.sets) write(set);
        summary.positions += part.summary.positions;
        summary.sets += part.summary.sets;
        summary.solvable += part.summary.solvable;
        summary.written += part.summary.written;
        summary.notFirstStart += part.summary.notFirstStart;
        for (const auto& [moves, count] : part.summary.writtenByMoves) summary.writtenByMoves[moves] += count;
      },
      [&] {
        if (progress) progress({partsDone.load(), parts.size(), positions.load(), sets.load()});
      });
  return summary;
}

std::vector<CatalogueSet> BoardCatalogue::Read(std::istream& in) {
  std::vector<CatalogueSet> catalogue;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    CatalogueSet set;
    if (!CatalogueSet::FromLine(line, set))
      throw std::runtime_error(fmt::format("catalogue line {}: not a set", number));
    catalogue.push_back(std::move(set));
  }
  return catalogue;
}

std::vector<GeneratedLevel> BoardCatalogue::Draw(const std::vector<CatalogueSet>& catalogue,
                                                 const GeneratorOptions& options) {
  Random rng(options.seed);
  std::map<int, std::vector<const CatalogueSet*>> byMoves;
  for (const CatalogueSet& set : catalogue) {
    if (set.moves >= options.minMoves && set.moves <= options.maxMoves) byMoves[set.moves].push_back(&set);
  }
  for (auto& [moves, sets] : byMoves) {
    for (std::size_t i = sets.size(); i > 1; --i) {
      std::swap(sets[i - 1], sets[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
    }
  }
  std::set<solver::ClusterId> used = options.exclude;
  std::vector<GeneratedLevel> levels;
  solver::BoardSolver solver;
  while (static_cast<int>(levels.size()) < options.count && !byMoves.empty()) {
    auto group = byMoves.lower_bound(rng.Between(options.minMoves, options.maxMoves));
    if (group == byMoves.end()) group = std::prev(byMoves.end());
    const CatalogueSet& set = *group->second.back();
    group->second.pop_back();
    if (group->second.empty()) byMoves.erase(group);
    const solver::SolveResult solved = solver.Solve(set.start);
    // A catalogue written before sets with blocks that never move were left out may hold some.
    if (!solved.frozen.empty()) continue;
    if (!solved.solvable || solved.moves != set.moves) {
      throw std::runtime_error(fmt::format("catalogue set {} is not {} moves long", set.ToLine(), set.moves));
    }
    if (!used.insert(solved.cluster).second) continue;
    levels.push_back({set.start, solved.moves, solved.states, solved.steps, solved.cluster});
  }
  return levels;
}

}  // namespace exitrow::levels
