// A play as a value: steps by the rules, undo, the hint's send-back, the main block's leaving and
// replay, read through the board's text form and the history.
#include "core/rules/play_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exitrow {
namespace {

BlockInfor Main(int x) { return {true, x, 3, 2, 1}; }
BlockInfor AlongX(int x, int y, int length = 2) { return {false, x, y, length, 1}; }
BlockInfor AlongY(int x, int y, int length = 2) { return {false, x, y, 1, length}; }

// Top row first. The main block A, B along y at (2, 3), C along y at (4, 1) of length 3, D along x
// at (3, 0); solved by B up, D three left, C down, A out.
const std::vector<BlockInfor> kFourStep{Main(0), AlongY(2, 3), AlongY(4, 1, 3), AlongX(3, 0), {}};
const std::vector<HintInfor> kSolution{{1, 1}, {3, -3}, {2, -1}, {0, 4}};
constexpr const char* kFourStepStart =
    "oooooo"
    "ooBooo"
    "AABoCo"
    "ooooCo"
    "ooooCo"
    "oooDDo";

PlaySession FourStep() {
  PlaySession session;
  EXPECT_TRUE(session.Begin(kFourStep).Ok());
  return session;
}

TEST(PlaySession, StepsUndoAndReplayKeepTheBoardTheHistoryAndTheCounter) {
  PlaySession session = FourStep();
  EXPECT_EQ(session.Now().ToBoardString(), kFourStepStart);
  EXPECT_EQ(session.Moves(), 0);

  ASSERT_TRUE(session.Apply({1, 1}));
  ASSERT_TRUE(session.Apply({3, -2}));
  ASSERT_TRUE(session.Apply({3, -1}));
  EXPECT_EQ(session.Now().ToBoardString(),
            "ooBooo"
            "ooBooo"
            "AAooCo"
            "ooooCo"
            "ooooCo"
            "DDoooo");
  EXPECT_EQ(session.History(), (std::vector<PlayStep>{{1, 3, 4}, {3, 3, 1}, {3, 1, 0}}));
  EXPECT_EQ(session.Moves(), 3);

  // Undo takes the last step back, then the one before; each counts.
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.Now().blocks[3].pos, 1);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.Now().blocks[3].pos, 3);
  EXPECT_EQ(session.History(), (std::vector<PlayStep>{{1, 3, 4}}));
  EXPECT_EQ(session.Moves(), 5);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_FALSE(session.Undo());  // nothing left: nothing moves, nothing counts
  EXPECT_EQ(session.Moves(), 6);

  session.Apply({1, 1});
  session.Replay();
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_TRUE(session.History().empty());
  EXPECT_EQ(session.Moves(), 0);
}

TEST(PlaySession, TheRulesRefuseAStepAndNothingChanges) {
  struct Case {
    const char* name;
    HintInfor step;
  };
  const Case cases[] = {
      {"no such block", {4, 1}},
      {"a negative index", {-1, 1}},
      {"no move at all", {1, 0}},
      {"through another block", {0, 2}},
      {"off the top", {1, 2}},
      {"off the left", {3, -4}},
      {"a long block past the top", {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaySession session = FourStep();
    ASSERT_TRUE(session.Apply({3, -1}));
    const Board before = session.Now();
    EXPECT_FALSE(session.Apply(c.step));
    EXPECT_EQ(session.Now(), before);
    EXPECT_EQ(session.History().size(), 1U);
    EXPECT_EQ(session.Moves(), 1);
  }
}

TEST(PlaySession, ASentBackStepStaysCountedAndItsUndoMovesNothing) {
  PlaySession session = FourStep();
  EXPECT_FALSE(session.SendBack());  // no step yet
  ASSERT_TRUE(session.Apply({3, -2}));
  ASSERT_TRUE(session.SendBack());
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_EQ(session.History(), (std::vector<PlayStep>{{3, 3, 1}}));
  EXPECT_EQ(session.Moves(), 1);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_EQ(session.Moves(), 2);
}

TEST(PlaySession, TheMainBlockLeavesOnlyThroughAnOpenExitAndLeavesNothingToUndo) {
  PlaySession session = FourStep();
  EXPECT_FALSE(session.ExitOpen());
  EXPECT_FALSE(session.Leave(true));  // B and C stand in the way
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_EQ(session.Moves(), 0);

  ASSERT_EQ(session.Replay(std::vector<HintInfor>(kSolution.begin(), kSolution.end() - 1)), 3U);
  EXPECT_TRUE(session.ExitOpen());
  EXPECT_FALSE(session.Solved());
  // A drag that carries the block out before it is let go: the leaving is the move.
  PlaySession dragged = session;
  ASSERT_TRUE(dragged.Leave(true));
  EXPECT_TRUE(dragged.Solved());
  EXPECT_EQ(dragged.Moves(), 4);
  EXPECT_EQ(dragged.History().size(), 3U);
  // A drop two cells on, then the slide out: the drop was the move.
  ASSERT_TRUE(session.Apply({0, 2}));
  ASSERT_TRUE(session.Leave(false));
  EXPECT_TRUE(session.Solved());
  EXPECT_EQ(session.Now().ToBoardString(),
            "ooBooo"
            "ooBooo"
            "ooooAA"
            "ooooCo"
            "ooooCo"
            "DDooCo");
  EXPECT_EQ(session.Moves(), 4);
  EXPECT_EQ(session.History().size(), 4U);
}

TEST(PlaySession, AStoredSolutionReplaysToTheWinAndStopsAtTheFirstRefusedStep) {
  PlaySession session = FourStep();
  session.Apply({3, -1});
  EXPECT_EQ(session.Replay(kSolution), kSolution.size());
  EXPECT_TRUE(session.Solved());
  EXPECT_EQ(session.Moves(), 4);
  std::vector<HintInfor> walked;
  for (const PlayStep& step : session.History()) walked.push_back(step.AsHint());
  EXPECT_EQ(walked, kSolution);

  // The main block first: refused, so nothing of the rest is tried.
  std::vector<HintInfor> wrongOrder{{0, 4}, {1, 1}};
  EXPECT_EQ(session.Replay(wrongOrder), 0U);
  EXPECT_EQ(session.Now(), session.Start());
  EXPECT_EQ(session.Moves(), 0);
}

TEST(PlaySession, BeginsFromABlockListAsTheBoardReadsItAndForgetsThePlayBefore) {
  PlaySession session = FourStep();
  session.Apply({1, 1});
  const ParsedLevel& refused = session.Begin({Main(0), AlongY(1, 2), {}});
  EXPECT_EQ(refused.fault, LevelFault::kOverlap);
  EXPECT_TRUE(session.Now().blocks.empty());
  EXPECT_TRUE(session.History().empty());
  EXPECT_FALSE(session.Solved());
  EXPECT_FALSE(session.Leave(true));

  // Coordinates above 5 count as 5, as on the board.
  ASSERT_TRUE(session.Begin({Main(1), AlongY(9, 0), {}}).Ok());
  EXPECT_EQ(session.Now().ToBoardString(),
            "oooooo"
            "oooooo"
            "oAAooo"
            "oooooo"
            "oooooB"
            "oooooB");
  EXPECT_EQ(session.Moves(), 0);
  EXPECT_TRUE(session.Leave(true));
}

TEST(PlaySession, PlaysABoardMadeByHand) {
  // As a board editor would hand it over: no level text, and a main block already one step from out.
  PlaySession session(Board{{BoardBlock::At(3, 3, true, 2), BoardBlock::At(5, 0, false, 3)}});
  EXPECT_TRUE(session.History().empty());
  ASSERT_TRUE(session.Apply({0, 1}));
  EXPECT_TRUE(session.Solved());
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.Now(), session.Start());
}

}  // namespace
}  // namespace exitrow
