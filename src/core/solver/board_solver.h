// Exact breadth-first solver over packed board keys.
//
// A key holds 3 bits per block: its position along its own axis, blocks in a canonical order (the
// main block's row, then the other rows, then the columns, each line's blocks by position; blocks
// sharing a line never pass each other, so the order is the same in every position of a set of
// mutually reachable positions, and each line's blocks are neighbours in the key). The smallest key
// of such a set together with the blocks' shapes in that order names the set: two levels share a
// set exactly when their ClusterIds are equal.
//
// Every queued position carries, beside its key, each block's cells along its own line: where it
// starts, and the cells of the line taken by any other block (see Entry). All blocks' places are then found at
// once with a few shifts of two words, and read off in bit order, which is the order of the moves:
// block by block in key order, each block's places ascending. Of equally short solutions the
// search finds the first in that order. A move that leads somewhere new changes the cells of its
// block's line mates and of the blocks crossing the cells it moves over, from tables built for the
// puzzle.
//
// Moves are reversible, so the neighbours of a position at depth d lie at depth d - 1, d or d + 1:
// the visited set holds only those layers, filled again from the queue at each layer, and stays as
// small as the widest layers rather than growing with the set. Its slots hold bare keys tagged with
// the generation in their unused top bits: a new generation starts by changing the tag, and the
// set never has to be wiped. All buffers are kept between calls; a search allocates only when it
// needs more room than any search before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/rules/board_rules.h"

namespace exitrow::solver {

struct ClusterId {
  std::string shape;  // one byte per block: axis, line and length
  std::uint64_t minKey = 0;
  bool operator==(const ClusterId&) const = default;
  // By shape, then key. Written out: the phone's libc++ has no three-way comparison of strings.
  bool operator<(const ClusterId& other) const { return std::tie(shape, minKey) < std::tie(other.shape, other.minKey); }
  std::string ToString() const;
};

struct SolveResult {
  bool solvable = false;
  int moves = 0;           // optimal number of moves; 0 when unsolvable
  std::size_t states = 0;  // positions reachable from the start, the start and solved ones included
  std::vector<HintInfor> steps;
  ClusterId cluster;
  // The blocks (indices into the puzzle's blocks, ascending) that stand still in every position of
  // the set, as FrozenBlocks gives them.
  std::vector<int> frozen;
};

struct Analysis {
  std::size_t states = 0;
  int hardest = -1;    // greatest distance to the nearest solved position; -1 when none is solved
  Board hardestStart;  // the smallest key among the positions at that distance, blocks in canonical order
  ClusterId cluster;
  // Some block cannot move in any position of the set: it is a wall dressed as a block.
  bool frozen = false;
  bool tooLarge = false;  // the set grew past the limit given to Analyse; nothing else is filled
};

class BoardSolver {
 public:
  BoardSolver();

  // The puzzle must be valid: pieces on the board, no overlap, piece 0 the main block in row 3
  // (ReadBoard checks all of it). An empty board or one of more than 18 blocks throws
  // std::invalid_argument.
  SolveResult Solve(const Board& puzzle);

  // The optimal number of moves alone, -1 when the puzzle cannot be solved: the search stops at
  // the first solved position it meets, so it is cheaper than Solve on most boards.
  int SolveMoves(const Board& puzzle);

  // The blocks of the puzzle (indices into its blocks, the main block never among them) that are
  // decoration: without any one of them the optimal number of moves is still `moves`. A level is
  // minimal when it has none.
  std::vector<int> DecorationBlocks(const Board& puzzle, int moves);
  // No block of the puzzle is decoration; stops at the first that is.
  bool Minimal(const Board& puzzle, int moves);
  // The first decoration block found, -1 when there is none; block `likely` is tried first (for
  // positions of one set, where the block that was decoration in one often is in the next).
  int FirstDecoration(const Board& puzzle, int moves, int likely);

  // The blocks of the puzzle (indices into its blocks) that cannot move in any position of its set,
  // such as those filling a line end to end. A level should have none.
  std::vector<int> FrozenBlocks(const Board& puzzle);

  // Whole-set analysis: every position reachable from the puzzle and its distance to the nearest
  // solved position, by a breadth-first search from all solved positions at once.
  // Gives up on sets larger than `limit` positions.
  Analysis Analyse(const Board& puzzle, std::size_t limit = SIZE_MAX);

  // After Analyse, until the solver's next search: the positions of the set, nearest to an exit
  // first, and their distances (-1: unsolvable); a position's blocks in the solver's canonical order.
  std::size_t AnalysedStates() const { return analysedSize_; }
  int DistanceAt(std::size_t index) const;
  Board PuzzleAt(std::size_t index) const;

  // Positions visited by every search of this solver so far.
  std::uint64_t ExploredStates() const { return explored_; }

 private:
  // Each block's cells along its own line are kept a 7-bit field per block, in key order, nine to a
  // word: two words hold 18 blocks. `at` has the bit of the block's first cell; `others`, the cells
  // of its line taken by any other block. The seventh bit of each field stays clear, so shifts and
  // carries of a whole word never reach from one block's cells into its neighbour's; in `at` it
  // marks the block that moved last instead.
  static constexpr int kFieldBits = 7;
  static constexpr int kFieldsPerWord = 9;
  static constexpr int kWords = 2;
  using Fields = std::uint64_t[kWords];
  // Bit 0 of every field of a word, its six cell bits, and its seventh bit.
  static constexpr std::uint64_t kFieldOnes = [] {
    std::uint64_t ones = 0;
    for (int field = 0; field < kFieldsPerWord; ++field) ones |= std::uint64_t{1} << (kFieldBits * field);
    return ones;
  }();
  static constexpr std::uint64_t kCellBits = kFieldOnes * 63;
  static constexpr std::uint64_t kMovedBit = 64;
  static constexpr std::uint64_t kMovedBits = kFieldOnes * kMovedBit;
  // One breadth-first queue: each position's key and its blocks' cells, and the index of the
  // position it was reached from.
  struct Entry {
    std::uint64_t key;
    Fields at;
    Fields others;
  };
  struct Queue {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> parents;
    std::size_t size = 0;
    void Reserve(std::size_t count);
  };
  // What a move of one block changes: where its field begins in the key and in its word of the
  // cells, which word, its length, its line and axis.
  struct PieceCells {
    std::uint8_t keyShift;
    std::uint8_t fieldShift;
    std::uint8_t word;
    std::uint8_t length;
    std::uint8_t line;
    bool alongX;
  };
  // The key of a move to the place of one set bit of a word of places: the key ANDed with `keep`,
  // ORed with `place`.
  struct KeyChange {
    std::uint64_t keep;
    std::uint64_t place;
  };
  enum class Goal { kWholeSet, kFirstSolved };
  // What a search keeps beside its queue: nothing, each position's parent, or every position's
  // neighbours by queue index (edgeStart_, edges_).
  enum class Record { kNothing, kParents, kEdges };

  void Prepare(const Board& puzzle);
  // The first block from index `from` on that is decoration, -1 when none is.
  int NextDecoration(const Board& puzzle, int moves, int from);
  bool IsDecoration(const Board& puzzle, int moves, std::size_t block);
  // A fresh generation of the visited set, sized for about `expected` positions.
  void NewGeneration(std::size_t expected);
  // A fresh generation holding the queue's keys from index `from` on (with their indices when
  // `withIndex`), sized for about `expected` positions.
  void Refill(const Queue& queue, std::size_t from, std::size_t expected, bool withIndex);
  // Breadth-first search of the positions already in `queue` onward. With kFirstSolved, stops as
  // soon as a position is queued whose main block has a free way to the exit, and returns the
  // distance of the solved position one move beyond it (the start must have none); otherwise
  // returns -1 after the whole set, or as soon as the queue holds more than `limit` positions.
  template <Goal goal, Record record>
  int Explore(Queue& queue, std::size_t limit);
  void Start(Queue& queue);
  // The rest of Analyse once the forward search has been done, with Record::kEdges.
  Analysis AnalyseFound(std::size_t limit);
  // What every position of a set has in common, gathered key by key: the smallest key, and the
  // AND and the OR of all keys (a block's field equal in both stands still in every position).
  struct KeyRange {
    std::uint64_t least = ~std::uint64_t{0};
    std::uint64_t all = ~std::uint64_t{0};
    std::uint64_t any = 0;
    void Add(std::uint64_t key) {
      least = std::min(least, key);
      all &= key;
      any |= key;
    }
  };
  static KeyRange RangeOf(const Queue& queue);
  // Bit i set when piece i of pieces_ stands still in every position of a set, given the AND and
  // the OR of all of its positions' keys.
  std::uint32_t FrozenPieces(const KeyRange& range) const;
  // The same as indices into the puzzle's blocks, ascending.
  std::vector<int> FrozenIndices(const KeyRange& range) const;
  Board Decode(std::uint64_t key) const;
  ClusterId Cluster(std::uint64_t minKey) const;

  Board without_;                   // the puzzle less one block, for the decoration tests
  std::vector<BoardBlock> pieces_;  // canonical order, the key's
  std::vector<int> entries_;        // the puzzle's index of each piece of pieces_
  int count_ = 0;
  int mainIndex_ = 0;  // where the main block is in pieces_ and the key
  int mainShift_ = 0;
  bool Solved(std::uint64_t key) const { return ((key >> mainShift_) & 7) == kExitColumn; }
  // Nothing stands between the main block and the board's edge on its row: one move solves it.
  bool WayOut(const Entry& position) const;
  PieceCells pieceCells_[3 * kMaxBoardBlocks] = {};  // by the lowest bit of the key a move changes
  std::uint64_t usedCells_[kWords] = {};             // the six cell bits of every block's field
  std::uint64_t twoLong_[kWords] = {};               // every field of a block of length 2
  KeyChange keyChange_[kWords][64] = {};
  // By block: the fields of the other blocks in its line.
  std::uint64_t lineMates_[kMaxBoardBlocks][kWords] = {};
  // [a moving block runs along rows][the cells it changes along its line]: bit 0 of the field of
  // every block of the crossing axis whose line holds one of those cells.
  std::uint64_t crossing_[2][64][kWords] = {};
  Entry start_ = {};
  std::uint64_t explored_ = 0;

  // Visited set: open addressing over the first mask_ + 1 slots of slots_.
  std::vector<std::uint64_t> slots_;
  std::vector<std::uint32_t> slotIndex_;  // the queue index of each slot's key
  std::uint64_t mask_ = 0;
  int shift_ = 0;
  std::uint64_t tag_ = 0;
  std::size_t usedSlots_ = 0;  // the most slots any generation used since the tag last wrapped

  Queue forward_;  // from the start
  std::vector<std::uint32_t> layers_;
  std::vector<std::uint32_t> edgeStart_;  // by queue index, one past the last: where its neighbours begin in edges_
  std::vector<std::uint32_t> edges_;
  std::vector<std::uint8_t> reached_;
  std::vector<std::uint32_t> order_;  // after Analyse: forward_'s indices by distance to the exit
  std::size_t analysedSize_ = 0;
  bool analysedSolvable_ = false;
};

}  // namespace exitrow::solver
