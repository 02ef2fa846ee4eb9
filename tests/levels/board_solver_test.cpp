#include "board_solver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board_strings.h"
#include "level_text.h"

namespace exitrow::levels {
namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("EXITROW_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

Puzzle PuzzleFromBoard(const std::string& board) {
  const auto blocks = testing::BlocksFromBoardString(board);
  if (!blocks) {
    ADD_FAILURE() << "unreadable board " << board;
    return {};
  }
  ParsedLevel parsed = LevelText::FromBlocks(*blocks);
  EXPECT_TRUE(parsed.Ok()) << board << ": " << parsed.error;
  return parsed.puzzle;
}

// Replays the steps on a copy of the start and reports the first illegal one.
::testing::AssertionResult ReplaysToExit(Puzzle puzzle, const std::vector<HintInfor>& steps) {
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

// Every line of the public table: the optimal move count and the size of the reachable set, and
// every solution replays legally to the exit in exactly that many moves.
TEST(BoardSolverTest, MatchesThePublicPuzzleTable) {
  std::ifstream in(SourceDir() / "tests/levels/data/puzzles-wallfree.txt");
  ASSERT_TRUE(in) << "missing puzzle table";
  BoardSolver solver;
  std::string line;
  int lines = 0;
  int failures = 0;
  while (std::getline(in, line) && failures < 20) {
    std::istringstream fields(line);
    int moves = 0;
    std::string board;
    std::size_t states = 0;
    ASSERT_TRUE(fields >> moves >> board >> states) << line;
    ++lines;
    const Puzzle puzzle = PuzzleFromBoard(board);
    const SolveResult result = solver.Solve(puzzle);
    ASSERT_TRUE(result.solvable) << line;
    EXPECT_EQ(result.moves, moves) << line;
    EXPECT_EQ(result.states, states) << line;
    EXPECT_EQ(result.steps.size(), static_cast<std::size_t>(result.moves)) << line;
    EXPECT_TRUE(ReplaysToExit(puzzle, result.steps)) << line;
    if (result.moves != moves || result.states != states) ++failures;
  }
  EXPECT_EQ(lines, 3370);
}

}  // namespace
}  // namespace exitrow::levels
