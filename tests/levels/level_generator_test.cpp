#include "level_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {
namespace {

// Ten levels of 4 to 7 moves from a fixed seed, so a failure can be repeated. The count matters to
// the tests: one expects exactly ten levels, another needs at least three to exclude.
GeneratorOptions SmallBand() {
  GeneratorOptions options;
  options.minMoves = 4;
  options.maxMoves = 7;
  options.count = 10;
  options.seed = 99;
  options.climbSteps = 60;
  return options;
}

// Joins start and solution of a level with a tab and keeps the list's order, so comparing two
// results also compares the order in which levels were delivered.
std::vector<std::string> Texts(const std::vector<GeneratedLevel>& levels) {
  std::vector<std::string> texts;
  for (const GeneratedLevel& level : levels) {
    texts.push_back(LevelText::Write(level.start) + "\t" + LevelText::WriteHints(level.hints));
  }
  return texts;
}

TEST(LevelGeneratorTest, TheSeedAloneDecidesTheLevels) {
  GeneratorOptions options = SmallBand();
  options.jobs = 1;
  const auto one = Texts(LevelGenerator(options).Run());
  options.jobs = 4;
  const auto four = Texts(LevelGenerator(options).Run());
  EXPECT_EQ(one, four);
  // Guards against a generator that ignores its seed, which the comparison of job counts would not
  // notice.
  options.seed = 100;
  EXPECT_NE(Texts(LevelGenerator(options).Run()), one);
}

// Climbs that take earlier analyses for boards of the same set make the very same levels as climbs
// that search every board, hardest starts and any start alike. The band is one a climb rarely
// reaches the top of, so it goes on long enough to meet its sets again; with this seed a lookup that
// let blocks slide through each other changes a level.
TEST(LevelGeneratorTest, ReusedAnalysesChangeNoLevel) {
  for (const bool hardest : {true, false}) {
    GeneratorOptions options = SmallBand();
    options.seed = 2;
    options.minMoves = 15;
    options.maxMoves = 40;
    options.count = 3;
    options.climbSteps = 150;
    options.hardestStart = hardest;
    options.jobs = 3;
    const auto reused = Texts(LevelGenerator(options).Run());
    options.reuseAnalyses = false;
    EXPECT_EQ(Texts(LevelGenerator(options).Run()), reused) << (hardest ? "hardest start" : "any start");
  }
}

// Every level lies in the band, is the hardest start of its own set and minimal, no two share a
// set, and the stored solution is optimal and replays.
TEST(LevelGeneratorTest, LevelsAreDistinctHardestStartsInTheBand) {
  GeneratorOptions options = SmallBand();
  options.jobs = 3;
  const std::vector<GeneratedLevel> levels = LevelGenerator(options).Run();
  ASSERT_EQ(levels.size(), 10u);
  solver::BoardSolver solver;
  std::set<solver::ClusterId> clusters;
  for (const GeneratedLevel& level : levels) {
    const ParsedLevel reread = LevelText::Parse(LevelText::Write(level.start));
    ASSERT_TRUE(reread.Ok()) << reread.error;
    EXPECT_GE(level.moves, options.minMoves);
    EXPECT_LE(level.moves, options.maxMoves);
    const solver::Analysis analysis = solver.Analyse(reread.board);
    EXPECT_EQ(analysis.hardest, level.moves);
    EXPECT_TRUE(clusters.insert(analysis.cluster).second);
    EXPECT_EQ(analysis.cluster, level.cluster);
    EXPECT_TRUE(solver.DecorationBlocks(reread.board, level.moves).empty()) << "not minimal";
    Board board = reread.board;
    for (const HintInfor& step : level.hints) ASSERT_TRUE(board.Apply(step));
    EXPECT_TRUE(board.Solved());
    EXPECT_EQ(level.hints.size(), static_cast<std::size_t>(level.moves));
  }
}

TEST(LevelGeneratorTest, ExcludedSetsAreNotUsedAgain) {
  GeneratorOptions options = SmallBand();
  const std::vector<GeneratedLevel> first = LevelGenerator(options).Run();
  ASSERT_GE(first.size(), 3u);
  // The second run uses the same seed, so without the exclusions it would deliver these three sets
  // again.
  for (std::size_t i = 0; i < 3; ++i) options.exclude.insert(first[i].cluster);
  for (const GeneratedLevel& level : LevelGenerator(options).Run()) {
    EXPECT_FALSE(options.exclude.contains(level.cluster));
  }
}

TEST(LevelGeneratorTest, AnyStartPicksAPositionInTheBand) {
  GeneratorOptions options = SmallBand();
  options.hardestStart = false;
  options.count = 5;
  solver::BoardSolver solver;
  for (const GeneratedLevel& level : LevelGenerator(options).Run()) {
    EXPECT_GE(level.moves, options.minMoves);
    EXPECT_LE(level.moves, options.maxMoves);
    EXPECT_EQ(solver.Solve(level.start).moves, level.moves);
    EXPECT_TRUE(solver.DecorationBlocks(level.start, level.moves).empty()) << "not minimal";
  }
}

TEST(LevelGeneratorTest, GivesUpAfterItsBoardsWithWhatItFound) {
  GeneratorOptions options = SmallBand();
  options.minMoves = 55;  // beyond the hardest six-by-six board
  options.maxMoves = 60;
  options.count = 1;
  options.climbSteps = 5;
  options.maxBoards = 6;
  LevelGenerator generator(options);
  EXPECT_TRUE(generator.Run().empty());
  // The band cannot be met, so the run ends only through maxBoards, and it must have used up all
  // six boards.
  EXPECT_EQ(generator.BoardsTried(), 6u);
}

TEST(LevelGeneratorTest, RefusesAnEmptyBand) {
  GeneratorOptions options = SmallBand();
  options.minMoves = 8;
  options.maxMoves = 7;
  EXPECT_THROW(LevelGenerator{options}, std::invalid_argument);
  // maxMoves is still 7, so the band 0 to 7 is in order and the minimum of zero alone causes the
  // refusal.
  options.minMoves = 0;
  EXPECT_THROW(LevelGenerator{options}, std::invalid_argument);
}

}  // namespace
}  // namespace exitrow::levels
