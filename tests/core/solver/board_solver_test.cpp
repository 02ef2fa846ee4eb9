#include "core/solver/board_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_text/level_text.h"
#include "core/solver/board_strings.h"

namespace exitrow::solver {
namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("EXITROW_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

Board PuzzleFromBoard(const std::string& board) {
  const auto blocks = BlocksFromBoardString(board);
  if (!blocks) {
    ADD_FAILURE() << "unreadable board " << board;
    return {};
  }
  ParsedLevel parsed = ReadBoard(*blocks);
  EXPECT_TRUE(parsed.Ok()) << board << ": " << parsed.error;
  return parsed.board;
}

// Replays the steps on a copy of the start and reports the first illegal one.
::testing::AssertionResult ReplaysToExit(Board puzzle, const std::vector<HintInfor>& steps) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (puzzle.Solved()) return ::testing::AssertionFailure() << "solved before step " << k;
    if (!puzzle.Apply(steps[k])) {
      return ::testing::AssertionFailure() << "step " << k << " (block " << steps[k].blockIndex << " by "
                                           << steps[k].numberMove << ") is illegal on " << puzzle.ToBoardString();
    }
  }
  if (!puzzle.Solved()) return ::testing::AssertionFailure() << "ends on " << puzzle.ToBoardString();
  return ::testing::AssertionSuccess();
}

struct TableLine {
  std::string text;
  int moves = 0;
  std::size_t states = 0;
  Board board;
};

// The public table, boards converted by our own reader. Each line's board is the hardest start of
// its set of positions.
std::vector<TableLine> ReadTable() {
  std::ifstream in(SourceDir() / "tests/core/solver/data/puzzles-wallfree.txt");
  EXPECT_TRUE(in) << "missing puzzle table";
  std::vector<TableLine> table;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TableLine entry;
    std::string board;
    if (!(fields >> entry.moves >> board >> entry.states)) {
      ADD_FAILURE() << "unreadable line " << line;
      continue;
    }
    entry.text = line;
    entry.board = PuzzleFromBoard(board);
    table.push_back(std::move(entry));
  }
  EXPECT_EQ(table.size(), 3370u);
  return table;
}

// Every line: the optimal move count (from both solves) and the size of the reachable set, and
// every solution replays legally to the exit in exactly that many moves.
TEST(BoardSolverTest, MatchesThePublicPuzzleTable) {
  BoardSolver solver;
  int failures = 0;
  for (const TableLine& line : ReadTable()) {
    const SolveResult result = solver.Solve(line.board);
    ASSERT_TRUE(result.solvable) << line.text;
    EXPECT_EQ(result.moves, line.moves) << line.text;
    EXPECT_EQ(solver.SolveMoves(line.board), line.moves) << line.text;
    EXPECT_EQ(result.states, line.states) << line.text;
    EXPECT_EQ(result.steps.size(), static_cast<std::size_t>(result.moves)) << line.text;
    EXPECT_TRUE(ReplaysToExit(line.board, result.steps)) << line.text;
    if (result.moves != line.moves || result.states != line.states) {
      ASSERT_LT(++failures, 20) << "stopping after 20 wrong lines";
    }
  }
}

// The whole-set analysis finds each line's board as the hardest start of its set.
TEST(BoardSolverTest, AnalysisFindsTheTablesHardestStarts) {
  BoardSolver solver;
  int failures = 0;
  for (const TableLine& line : ReadTable()) {
    const Analysis analysis = solver.Analyse(line.board);
    EXPECT_EQ(analysis.hardest, line.moves) << line.text;
    EXPECT_EQ(analysis.states, line.states) << line.text;
    EXPECT_EQ(solver.Solve(analysis.hardestStart).moves, line.moves) << line.text;
    if (analysis.hardest != line.moves) {
      ASSERT_LT(++failures, 20) << "stopping after 20 wrong lines";
    }
  }
}

// A board of random blocks, main block in row 3 left of the exit; blocks that do not fit are
// skipped, so boards vary in how crowded they are. `tries` blocks are tried, 4 to 23 when not given.
Board RandomPuzzle(std::mt19937& rng, int tries = 0) {
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<BlockInfor> blocks{{true, below(4), 3, 2, 1}};
  std::uint64_t used = 0;
  auto cells = [](const BlockInfor& b) {
    std::uint64_t mask = 0;
    for (int x = b.x; x < b.x + b.width; ++x) {
      for (int y = b.y; y < b.y + b.height; ++y) mask |= std::uint64_t{1} << (y * 6 + x);
    }
    return mask;
  };
  used = cells(blocks[0]);
  if (tries == 0) tries = 4 + below(20);
  for (int t = 0; t < tries; ++t) {
    const int length = below(3) == 0 ? 3 : 2;
    BlockInfor block{false, 0, 0, 1, 1};
    (below(2) == 0 ? block.width : block.height) = length;
    block.x = below(7 - block.width);
    block.y = below(7 - block.height);
    if (cells(block) & used) continue;
    used |= cells(block);
    blocks.push_back(block);
  }
  blocks.push_back({});
  ParsedLevel parsed = ReadBoard(blocks);
  EXPECT_TRUE(parsed.Ok()) << parsed.error;
  return parsed.board;
}

// Plain breadth-first search over whole boards, trying every block by every distance: slow, but
// shares nothing with the solver but Board::Apply.
struct NaiveResult {
  int moves = -1;
  std::size_t states = 0;
  std::vector<int> frozen;  // blocks at their start in every position
};
NaiveResult NaiveSolve(const Board& start) {
  std::map<std::string, int> distance{{start.ToBoardString(), 0}};
  std::vector<Board> queue{start};
  NaiveResult result;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const Board here = queue[head];
    const int d = distance[here.ToBoardString()];
    if (here.Solved() && result.moves < 0) result.moves = d;
    for (std::size_t block = 0; block < here.blocks.size(); ++block) {
      for (int delta = -5; delta <= 5; ++delta) {
        Board next = here;
        if (!next.Apply({static_cast<int>(block), delta})) continue;
        if (distance.emplace(next.ToBoardString(), d + 1).second) queue.push_back(next);
      }
    }
  }
  result.states = queue.size();
  for (std::size_t block = 0; block < start.blocks.size(); ++block) {
    const bool still = std::all_of(queue.begin(), queue.end(), [&](const Board& board) {
      return board.blocks[block].pos == start.blocks[block].pos;
    });
    if (still) result.frozen.push_back(static_cast<int>(block));
  }
  return result;
}

// After an analysis, the set's positions come nearest to the exit first, each with its own optimal
// number of moves; an unsolvable set still lists its positions, every one at distance -1.
TEST(BoardSolverTest, AnalysedPositionsComeNearestFirstWithTheirDistances) {
  BoardSolver solver;
  BoardSolver check;
  for (const char* board : {"GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo", "ooooooooooooAAooBBoooooooooooooooooo"}) {
    const Board puzzle = PuzzleFromBoard(board);
    const Analysis analysis = solver.Analyse(puzzle);
    ASSERT_EQ(solver.AnalysedStates(), analysis.states) << board;
    int last = analysis.hardest < 0 ? -1 : 0;
    for (std::size_t i = 0; i < solver.AnalysedStates(); ++i) {
      const int distance = solver.DistanceAt(i);
      const Board position = solver.PuzzleAt(i);
      ASSERT_GE(distance, last) << board << " position " << i;
      last = distance;
      const SolveResult solved = check.Solve(position);
      ASSERT_EQ(solved.cluster, analysis.cluster) << board << " position " << i;
      ASSERT_EQ(solved.solvable ? solved.moves : -1, distance) << board << " position " << i;
    }
    EXPECT_EQ(last, analysis.hardest) << board;
  }
}

// Random boards: the solver agrees with the naive search, and every solution it returns replays
// legally to the exit in exactly the reported number of moves, with one solver reused throughout.
TEST(BoardSolverTest, SolutionsReplayAndAgreeWithANaiveSearch) {
  std::mt19937 rng(20261223);
  BoardSolver solver;
  int solvable = 0;
  int compared = 0;
  int frozen = 0;
  for (int round = 0; round < 400; ++round) {
    const Board puzzle = RandomPuzzle(rng);
    const SolveResult result = solver.Solve(puzzle);
    // Sparse boards open huge sets; the naive search is kept to the ones it finishes quickly.
    if (result.states > 3000) continue;
    ++compared;
    const NaiveResult naive = NaiveSolve(puzzle);
    ASSERT_EQ(result.states, naive.states) << puzzle.ToBoardString();
    EXPECT_EQ(solver.FrozenBlocks(puzzle), naive.frozen) << puzzle.ToBoardString();
    EXPECT_EQ(result.frozen, naive.frozen) << puzzle.ToBoardString();
    if (!naive.frozen.empty()) ++frozen;
    EXPECT_EQ(solver.Analyse(puzzle).frozen, !naive.frozen.empty()) << puzzle.ToBoardString();
    // The moves-only solve too, boards already solved or one move from it and unsolvable ones included.
    EXPECT_EQ(solver.SolveMoves(puzzle), naive.moves) << puzzle.ToBoardString();
    ASSERT_EQ(result.solvable, naive.moves >= 0) << puzzle.ToBoardString();
    if (!result.solvable) {
      EXPECT_TRUE(result.steps.empty());
      continue;
    }
    ++solvable;
    EXPECT_EQ(result.moves, naive.moves) << puzzle.ToBoardString();
    EXPECT_EQ(result.steps.size(), static_cast<std::size_t>(result.moves));
    EXPECT_TRUE(ReplaysToExit(puzzle, result.steps)) << puzzle.ToBoardString();
    EXPECT_EQ(result.steps.back().blockIndex, 0) << "the last move takes the main block out";
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(solvable, 50);
  EXPECT_GT(frozen, 10) << "boards with blocks that never move";
}

// Crowded boards of up to 18 blocks, where every block's cells are kept: the same sets, moves and
// frozen blocks as the naive search.
TEST(BoardSolverTest, CrowdedBoardsAgreeWithANaiveSearch) {
  std::mt19937 rng(20261231);
  BoardSolver solver;
  std::size_t most = 0;
  for (int round = 0; round < 60; ++round) {
    const Board puzzle = RandomPuzzle(rng, 60 + 2 * round);
    most = std::max(most, puzzle.blocks.size());
    const NaiveResult naive = NaiveSolve(puzzle);
    const SolveResult result = solver.Solve(puzzle);
    ASSERT_EQ(result.states, naive.states) << puzzle.ToBoardString();
    EXPECT_EQ(result.solvable ? result.moves : -1, naive.moves) << puzzle.ToBoardString();
    EXPECT_EQ(solver.SolveMoves(puzzle), naive.moves) << puzzle.ToBoardString();
    EXPECT_EQ(solver.FrozenBlocks(puzzle), naive.frozen) << puzzle.ToBoardString();
    EXPECT_EQ(result.frozen, naive.frozen) << puzzle.ToBoardString();
    if (result.solvable) {
      EXPECT_TRUE(ReplaysToExit(puzzle, result.steps)) << puzzle.ToBoardString();
    }
  }
  EXPECT_GE(most, 16u) << "boards that fill most of both words of cells";
}

// Lines filled end to end by their own blocks, and a block held still only by such lines; lines
// with a cell to spare move.
TEST(BoardSolverTest, FindsBlocksThatCanNeverMove) {
  const struct {
    const char* board;
    std::vector<int> frozen;  // block indices, the main block 0, the others by first appearance
  } cases[] = {
      {"BBBCCCooooooAAoooooooooooooooooooooo", {1, 2}},           // a row of 3 + 3
      {"BoooooBoooooCoAAooCoooooDoooooDooooo", {1, 2, 3}},        // a column of 2 + 2 + 2
      {"BoooooBoooooBoAAooooooooCoooooCooooo", {}},               // 3 + 2 with a cell to spare
      {"BBBCCCDoooooDoAAooEEEFFFoooooooooooo", {1, 2, 3, 4, 5}},  // D between two full rows
  };
  BoardSolver solver;
  for (const auto& c : cases) {
    const Board puzzle = PuzzleFromBoard(c.board);
    EXPECT_EQ(solver.FrozenBlocks(puzzle), c.frozen) << c.board;
    EXPECT_EQ(solver.Solve(puzzle).frozen, c.frozen) << c.board;
    EXPECT_EQ(solver.Analyse(puzzle).frozen, !c.frozen.empty()) << c.board;
  }
}

// Blocks named in another order, or a different start from the same set, name the same set; a
// board one block short names another.
TEST(BoardSolverTest, ClusterIdNamesTheSetOfPositions) {
  BoardSolver solver;
  const auto blocks = BlocksFromBoardString("BBBoooooDoooAADoooCCCooooooooooooooo");
  ASSERT_TRUE(blocks);
  const Board puzzle = ReadBoard(*blocks).board;
  const SolveResult result = solver.Solve(puzzle);

  std::vector<BlockInfor> reordered = *blocks;
  std::swap(reordered[1], reordered[3]);
  const SolveResult same = solver.Solve(ReadBoard(reordered).board);
  EXPECT_EQ(same.cluster, result.cluster);
  EXPECT_EQ(same.moves, result.moves);
  EXPECT_EQ(same.steps.size(), result.steps.size());

  Board moved = puzzle;
  ASSERT_TRUE(moved.Apply(result.steps.front()));
  EXPECT_EQ(solver.Solve(moved).cluster, result.cluster);
  EXPECT_EQ(solver.Solve(moved).moves, result.moves - 1);

  std::vector<BlockInfor> fewer = *blocks;
  fewer.erase(fewer.begin() + 1);
  EXPECT_NE(solver.Solve(ReadBoard(fewer).board).cluster, result.cluster);
}

TEST(BoardSolverTest, ReportsAnUnsolvableSetWithItsSize) {
  // A block along x right of the main block can never leave the exit row.
  const auto blocks = BlocksFromBoardString("ooooooooooooAAooBBoooooooooooooooooo");
  ASSERT_TRUE(blocks);
  BoardSolver solver;
  const SolveResult result = solver.Solve(ReadBoard(*blocks).board);
  EXPECT_FALSE(result.solvable);
  EXPECT_EQ(result.states, 6u);  // every pair of places with the main block left of the other
  const Analysis analysis = solver.Analyse(ReadBoard(*blocks).board);
  EXPECT_EQ(analysis.hardest, -1);
}

}  // namespace
}  // namespace exitrow::solver
