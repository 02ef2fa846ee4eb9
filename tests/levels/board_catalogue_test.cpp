#include "board_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/solver/board_solver.h"

namespace exitrow::levels {
namespace {

// Every board of up to `blocks` blocks with the main block alone in its row, by brute force.
void EveryBoard(int blocks, Board& board, CellMask taken, int from, const std::function<void(const Board&)>& visit) {
  visit(board);
  if (static_cast<int>(board.blocks.size()) == blocks) return;
  for (int cell = from; cell < kBoardSize * kBoardSize; ++cell) {
    for (const bool alongX : {true, false}) {
      for (int length = 2; length <= 3; ++length) {
        const BoardBlock block = BoardBlock::At(cell % kBoardSize, cell / kBoardSize, alongX, length);
        if ((alongX && block.line == kMainRow) || block.pos > block.MaxPos() || (block.Cells() & taken) != 0) continue;
        board.blocks.push_back(block);
        EveryBoard(blocks, board, taken | block.Cells(), cell + 1, visit);
        board.blocks.pop_back();
      }
    }
  }
}

CatalogueSummary Enumerate(int maxBlocks, int jobs, std::vector<CatalogueSet>& sets) {
  CatalogueOptions options;
  options.maxBlocks = maxBlocks;
  options.jobs = jobs;
  return BoardCatalogue::Enumerate(options, [&](const CatalogueSet& set) { sets.push_back(set); });
}

// The board's blocks in one order, whatever order they came in.
std::vector<BoardBlock> Sorted(const Board& board) {
  std::vector<BoardBlock> blocks = board.blocks;
  std::sort(blocks.begin(), blocks.end(), [](const BoardBlock& a, const BoardBlock& b) {
    return std::tie(a.alongX, a.line, a.pos, a.length) < std::tie(b.alongX, b.line, b.pos, b.length);
  });
  return blocks;
}

// A line filled end to end by its own blocks.
bool FillsALine(const Board& board) {
  int cells[2][kBoardSize] = {};
  for (const BoardBlock& block : board.blocks) cells[block.alongX ? 0 : 1][block.line] += block.length;
  for (const auto& axis : cells) {
    if (std::find(std::begin(axis), std::end(axis), kBoardSize) != std::end(axis)) return true;
  }
  return false;
}

// The walk meets every position and every set exactly once, but for sets with a block that never
// moves: as many positions as there are boards without a full line, as many sets as the distinct
// sets of all the boards whose every block moves somewhere, found by brute force; and a set is
// written exactly when one of its farthest positions is minimal.
TEST(BoardCatalogueTest, VisitsEveryPositionAndSetOnce) {
  solver::BoardSolver solver;
  std::map<solver::ClusterId, Board> clusters;
  std::uint64_t boards = 0;
  // The main block at the exit too: sets of solved positions only are sets as well.
  for (int main = 0; main <= kExitColumn; ++main) {
    Board board;
    board.blocks.push_back(BoardBlock::At(main, kMainRow, true, kMainLength));
    EveryBoard(3, board, board.blocks[0].Cells(), 0, [&](const Board& each) {
      if (FillsALine(each)) return;
      ++boards;
      if (solver.FrozenBlocks(each).empty()) clusters.emplace(solver.Solve(each).cluster, each);
    });
  }
  std::uint64_t solvable = 0;
  std::uint64_t minimal = 0;
  for (const auto& [cluster, board] : clusters) {
    const solver::Analysis analysis = solver.Analyse(board);
    if (analysis.hardest < 0) continue;
    ++solvable;
    std::vector<Board> farthest;
    for (std::size_t i = 0; i < solver.AnalysedStates(); ++i) {
      if (solver.DistanceAt(i) == analysis.hardest) farthest.push_back(solver.PuzzleAt(i));
    }
    solver::BoardSolver other;
    if (std::any_of(farthest.begin(), farthest.end(),
                    [&](const Board& start) { return other.Minimal(start, analysis.hardest); })) {
      ++minimal;
    }
  }
  std::vector<CatalogueSet> sets;
  const CatalogueSummary summary = Enumerate(3, 2, sets);
  EXPECT_EQ(summary.positions, boards);
  EXPECT_EQ(summary.sets, clusters.size());
  EXPECT_EQ(summary.solvable, solvable);
  EXPECT_EQ(summary.written, minimal);
  EXPECT_EQ(summary.written, sets.size());
}

// Each set written is solvable, minimal, the first minimal one of the hardest starts of its own
// set, with the positions of its set at each distance; the order does not depend on the threads; a
// line reads back as it was written.
TEST(BoardCatalogueTest, WritesMinimalHardestStartsInTheSameOrderOnAnyThreads) {
  std::vector<CatalogueSet> one;
  std::vector<CatalogueSet> four;
  const CatalogueSummary summary = Enumerate(5, 1, one);
  Enumerate(5, 4, four);
  ASSERT_EQ(one.size(), four.size());
  ASSERT_GT(one.size(), 100u);
  solver::BoardSolver solver;
  std::set<solver::ClusterId> clusters;
  std::uint64_t byMoves = 0;
  std::uint64_t otherStarts = 0;
  for (std::size_t i = 0; i < one.size(); ++i) {
    const CatalogueSet& set = one[i];
    EXPECT_EQ(set.ToLine(), four[i].ToLine());
    const solver::Analysis analysis = solver.Analyse(set.start);
    EXPECT_EQ(analysis.hardest, set.moves) << set.ToLine();
    EXPECT_EQ(analysis.states, set.states) << set.ToLine();
    EXPECT_EQ(solver.Solve(set.start).moves, set.moves) << set.ToLine();
    EXPECT_TRUE(solver.DecorationBlocks(set.start, set.moves).empty()) << set.ToLine();
    EXPECT_TRUE(solver.FrozenBlocks(set.start).empty()) << set.ToLine();
    // The start written is the first minimal one of the farthest starts in the solver's order of
    // keys (3 bits a block, blocks in its canonical order, as PuzzleAt gives them).
    std::vector<std::pair<std::uint64_t, Board>> farthest;
    std::vector<std::uint32_t> histogram(static_cast<std::size_t>(set.moves) + 1);
    for (std::size_t s = 0; s < solver.AnalysedStates(); ++s) {
      ++histogram.at(static_cast<std::size_t>(solver.DistanceAt(s)));
      if (solver.DistanceAt(s) != set.moves) continue;
      const Board start = solver.PuzzleAt(s);
      std::uint64_t key = 0;
      for (std::size_t b = 0; b < start.blocks.size(); ++b) {
        key |= static_cast<std::uint64_t>(start.blocks[b].pos) << (3 * b);
      }
      farthest.emplace_back(key, start);
    }
    std::sort(farthest.begin(), farthest.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    ASSERT_EQ(Sorted(farthest.front().second), Sorted(analysis.hardestStart)) << set.ToLine();
    solver::BoardSolver other;
    const auto firstMinimal = std::find_if(farthest.begin(), farthest.end(),
                                           [&](const auto& start) { return other.Minimal(start.second, set.moves); });
    ASSERT_NE(firstMinimal, farthest.end()) << set.ToLine();
    EXPECT_EQ(Sorted(firstMinimal->second), Sorted(set.start)) << set.ToLine();
    if (firstMinimal != farthest.begin()) ++otherStarts;
    EXPECT_EQ(histogram, set.histogram) << set.ToLine();
    EXPECT_TRUE(clusters.insert(analysis.cluster).second) << set.ToLine();
    CatalogueSet reread;
    ASSERT_TRUE(CatalogueSet::FromLine(set.ToLine(), reread)) << set.ToLine();
    EXPECT_EQ(reread.ToLine(), set.ToLine());
  }
  for (const auto& [moves, count] : summary.writtenByMoves) byMoves += count;
  EXPECT_EQ(byMoves, one.size());
  EXPECT_EQ(summary.notFirstStart, otherStarts);
}

// Samples of every third part, from each of the three offsets, are the whole walk between them:
// the same sets, written whole, and counts that add up to the whole's.
TEST(BoardCatalogueTest, SamplesOfThePartsMakeUpTheWhole) {
  std::vector<CatalogueSet> whole;
  const CatalogueSummary all = Enumerate(4, 2, whole);
  std::multiset<std::string> lines;
  CatalogueSummary sum;
  for (std::size_t offset = 0; offset < 3; ++offset) {
    CatalogueOptions options;
    options.maxBlocks = 4;
    options.jobs = 2;
    options.sampleEvery = 3;
    options.sampleOffset = offset;
    std::size_t written = 0;
    const CatalogueSummary part = BoardCatalogue::Enumerate(options, [&](const CatalogueSet& set) {
      lines.insert(set.ToLine());
      ++written;
    });
    EXPECT_GT(written, 0u) << offset;
    EXPECT_LT(written, whole.size()) << offset;
    sum.positions += part.positions;
    sum.sets += part.sets;
    sum.solvable += part.solvable;
    sum.written += part.written;
    sum.notFirstStart += part.notFirstStart;
  }
  std::multiset<std::string> wholeLines;
  for (const CatalogueSet& set : whole) wholeLines.insert(set.ToLine());
  EXPECT_EQ(lines, wholeLines);
  EXPECT_EQ(std::tie(sum.positions, sum.sets, sum.solvable, sum.written, sum.notFirstStart),
            std::tie(all.positions, all.sets, all.solvable, all.written, all.notFirstStart));
}

TEST(BoardCatalogueTest, DrawsDistinctLevelsOfTheBandFromTheCatalogue) {
  std::vector<CatalogueSet> catalogue;
  Enumerate(4, 2, catalogue);
  GeneratorOptions options;
  options.minMoves = 4;
  options.maxMoves = 6;
  options.count = 20;
  options.seed = 5;
  const std::vector<GeneratedLevel> levels = BoardCatalogue::Draw(catalogue, options);
  ASSERT_EQ(levels.size(), 20u);
  std::set<solver::ClusterId> clusters;
  for (const GeneratedLevel& level : levels) {
    EXPECT_GE(level.moves, 4);
    EXPECT_LE(level.moves, 6);
    EXPECT_TRUE(clusters.insert(level.cluster).second);
    Board board = level.start;
    for (const HintInfor& step : level.hints) ASSERT_TRUE(board.Apply(step));
    EXPECT_TRUE(board.Solved());
  }
  EXPECT_EQ(BoardCatalogue::Draw(catalogue, options).front().start, levels.front().start) << "the seed decides";
  options.exclude = clusters;
  for (const GeneratedLevel& level : BoardCatalogue::Draw(catalogue, options)) {
    EXPECT_FALSE(clusters.contains(level.cluster));
  }
  // A line of an older catalogue whose set has a wall of blocks (the top row) is passed over.
  std::vector<CatalogueSet> walled;
  const BoardBlock left = BoardBlock::At(0, kBoardSize - 1, true, 3);
  const BoardBlock right = BoardBlock::At(3, kBoardSize - 1, true, 3);
  for (CatalogueSet set : catalogue) {
    if ((set.start.Taken() & (left.Cells() | right.Cells())) != 0) continue;
    set.start.blocks.push_back(left);
    set.start.blocks.push_back(right);
    walled.push_back(set);
  }
  ASSERT_FALSE(walled.empty());
  EXPECT_TRUE(BoardCatalogue::Draw(walled, options).empty());
  std::istringstream broken("3 10 ooo 1,2\n");
  EXPECT_THROW(BoardCatalogue::Read(broken), std::runtime_error);
}

}  // namespace
}  // namespace exitrow::levels
