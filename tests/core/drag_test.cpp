// The drag step: picking, sliding within reach, snapping, flicking, counting moves and winning.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"

namespace exitrow::testing {
namespace {

class DragTest : public BoardTest {
 protected:
  // Block 1 lies along x on row 2 at column `column`; with `blocker`, a block at (5, 1)–(5, 2) keeps
  // its reach to column 3. Block 2 lies along y at (3, 0) (reach 0 … 1 with block 1 at column 2 or 3).
  void PlayRow2(int column, bool blocker) {
    std::vector<BlockInfor> blocks{Main(0), AlongX(column, 2)};
    if (blocker) blocks.push_back(AlongY(5, 1));
    Play(LevelText(blocks));
  }
  float X(size_t block) const { return At(block).x; }
  bool Contains(const std::vector<std::string>& sounds, const std::string& name) const {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
};

TEST_F(DragTest, SlowReleaseSnapsToTheNearestCellWithinReach) {
  struct Case {
    const char* name;
    int column;
    bool blocker;
    float from, to;  // finger x on row 2
    float expected;
    int moves;
  };
  const Case cases[] = {
      {"five units right is held at the reach", 1, true, 1.0f, 6.0f, 3, 1},
      {"2.4 snaps back", 2, false, 2.0f, 2.4f, 2, 0},
      {"1.6 snaps back", 2, false, 2.0f, 1.6f, 2, 0},
      {"2.5 stays: halves go to even", 2, false, 2.0f, 2.5f, 2, 0},
      {"3.5 moves on: halves go to even", 2, false, 2.0f, 3.5f, 4, 1},
      {"left past the edge is held at column 0", 2, false, 3.0f, -4.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing->HideAllBlock();
    PlayRow2(c.column, c.blocker);
    Drag({c.from, 2}, {c.to, 2}, 0.6);
    EXPECT_EQ(At(1), (eng::Vec3{c.expected, 2, 0}));
    EXPECT_EQ(Moves(), c.moves);
    EXPECT_EQ(playing->Session().History().size(), static_cast<size_t>(c.moves));
    EXPECT_TRUE(SceneFollowsThePlay());
    if (c.moves > 0) {
      EXPECT_TRUE(Interactable(2));  // a counted move enables undo
    }
    // The grid follows the drop.
    EXPECT_EQ(Cell(static_cast<int>(c.expected), 2), Block(1)->boxs[0]);
  }
}

TEST_F(DragTest, TheBlockFollowsTheFingerWhileHeldAndTheGridWaitsForTheDrop) {
  Play(LevelText({Main(0), AlongY(3, 0)}));
  PressWorld({3, 0.5f});
  StepFrame();
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"touch"}));
  // Held within its reach, 0 … 4, taken at the press.
  MoveWorld({3, -3});
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 0, 0}));
  MoveWorld({3, 9});
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 4, 0}));
  MoveWorld({3.75f, 2.75f});  // across the axis counts for nothing
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 2.25f, 0}));
  EXPECT_EQ(Cell(3, 0), Block(1)->boxs[0]);  // still the press's board
  ReleaseWorld({3.75f, 2.75f});
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));
  EXPECT_EQ(Cell(3, 0), nullptr);
  EXPECT_EQ(Cell(3, 3), Block(1)->boxs[1]);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"touch", "place"}));
  EXPECT_EQ(playing->Session().History(), (std::vector<PlayStep>{{1, 0, 2}}));  // block 1 from y 0 to y 2
  EXPECT_EQ(moveText->text, "1");
  EXPECT_TRUE(SceneFollowsThePlay());
}

TEST_F(DragTest, APressBesideEveryBlockPicksNothing) {
  Play(LevelText({Main(0), AlongY(3, 0)}));
  Drag({4.7f, 0}, {5.7f, 0}, 0.6);
  EXPECT_EQ(At(1), (eng::Vec3{3, 0, 0}));
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Moves(), 0);
}

TEST_F(DragTest, AQuickReleaseWithinTheWindowFlicksTheBlockOnByTheFingersTravel) {
  struct Case {
    const char* name;
    int column;
    eng::Vec2 from, to;  // the finger, on block 1 (along x, row 2)
    double hold;
    float expected;
  };
  const Case cases[] = {
      {"0.8 right in 0.2 s: 0.8 + 0.8 rounds to 2", 0, {0, 2}, {0.8f, 2}, 0.2, 2},
      {"straight up: thrown toward +x by the travel", 0, {0, 2}, {0, 3.25f}, 0.2, 1},
      {"beyond the reach stops at its end", 0, {0, 2}, {3, 2}, 0.2, 4},
      {"leftward: 2 − 1 cell", 3, {3, 2}, {2, 2}, 0.2, 1},
      {"leftward: 2.25 − 0.75 is a half, to even", 3, {3, 2}, {2.25f, 2}, 0.2, 2},
      {"leftward beyond the reach", 3, {3, 2}, {1, 2}, 0.2, 0},
      {"at 0.1 s exactly", 0, {0, 2}, {0.8f, 2}, 0.1, 2},
      {"at 0.25 s exactly", 0, {0, 2}, {0.8f, 2}, 0.25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing->HideAllBlock();
    PlayRow2(c.column, false);
    const int before = Moves();
    Drag(c.from, c.to, c.hold);
    EXPECT_TRUE(InFlight(1));
    EXPECT_EQ(Moves(), before);  // the drop waits for the animation
    FinishFlick();
    EXPECT_FALSE(InFlight(1));
    EXPECT_EQ(At(1), (eng::Vec3{c.expected, 2, 0}));
    EXPECT_EQ(Moves(), before + 1);
    EXPECT_TRUE(SceneFollowsThePlay());
  }
}

TEST_F(DragTest, AFlickWhosePressAndFirstMoveShareAFrameStillPicksTheBlockAtItsEdge) {
  // Block 1 covers (0, 2)–(1, 2); the press lands on its right-hand edge cell and the finger is
  // already past the block when the frame begins.
  PlayRow2(0, false);
  PressWorld({1.4f, 2});
  MoveWorld({2.6f, 2});
  StepFrame();
  EXPECT_EQ(playing->Drag().selectedBlock, Block(1)->gameObject());
  StepFrame();
  ReleaseWorld({2.6f, 2});
  StepFrame();
  FinishFlick();
  EXPECT_GT(X(1), 0.0f);
  EXPECT_EQ(Moves(), 1);
}

TEST_F(DragTest, AReleaseOutsideTheWindowSnaps) {
  for (const double hold : {0.05, 0.099999, 0.250001, 0.6}) {
    SCOPED_TRACE(hold);
    playing->HideAllBlock();
    PlayRow2(0, false);
    Drag({0, 2}, {0.8f, 2}, hold);
    EXPECT_FALSE(InFlight(1));
    EXPECT_EQ(At(1), (eng::Vec3{1, 2, 0}));
  }
  // A press and release without moving is no flick and counts nothing.
  PlayRow2(3, false);
  const int before = Moves();
  Drag({3, 2}, {3, 2}, 0.05);
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));
  EXPECT_EQ(Moves(), before);
}

TEST_F(DragTest, TheFlickWindowIsMeasuredOnTheGameClock) {
  PlayRow2(0, false);
  engine.SetTimeScale(0.5f);
  StepFrame();
  Drag({0, 2}, {0.8f, 2}, 0.4);  // 0.2 s of game time
  EXPECT_TRUE(InFlight(1));
  StepSeconds(1);
  EXPECT_EQ(At(1), (eng::Vec3{2, 2, 0}));

  engine.SetTimeScale(2);
  StepFrame();
  Drag({2, 2}, {2.8f, 2}, 0.2);  // 0.2 s of real time, 0.4 s of game time
  EXPECT_FALSE(InFlight(1));
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));
}

TEST_F(DragTest, WhileAFlickRunsPressesAreIgnoredAndItsDropComesAfter) {
  Play(LevelText({Main(0), AlongX(0, 2), AlongY(5, 0)}));
  Drag({0, 2}, {0.8f, 2}, 0.2);
  ASSERT_TRUE(InFlight(1));
  // A press and a drag on another block within the 0.3 s animation.
  PressWorld({5, 0});
  StepFrame(0.01);
  MoveWorld({5, 3});
  StepFrames(5, 0.01);
  EXPECT_EQ(At(2), (eng::Vec3{5, 0, 0}));
  FinishFlick();
  EXPECT_EQ(At(1), (eng::Vec3{2, 2, 0}));
  EXPECT_EQ(Moves(), 1);
  ReleaseWorld({5, 3});
  StepFrame();
  EXPECT_EQ(At(2), (eng::Vec3{5, 0, 0}));
  // Afterwards the other block can be dragged as usual.
  Drag({5, 0}, {5, 3}, 0.6);
  EXPECT_EQ(At(2), (eng::Vec3{5, 3, 0}));
}

TEST_F(DragTest, AReleaseWhileTwoFingersAreDownIsNotSeen) {
  PlayRow2(0, false);
  PressWorld({0, 2});
  StepFrame();
  MoveWorld({1, 2});
  StepFrame();
  SetTouches(2);
  ReleaseWorld({1, 2});
  StepFrame();
  EXPECT_EQ(At(1).x, 1.0f);
  EXPECT_EQ(Moves(), 0);
  // The drag goes on with the remaining pointer until the next release.
  SetTouches(1);
  MoveWorld({3, 2});
  StepFrame();
  EXPECT_EQ(At(1).x, 3.0f);
  StepSeconds(0.5);
  ReleaseWorld({3, 2});
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));
  EXPECT_EQ(Moves(), 1);
}

TEST_F(DragTest, APauseFreezesTheDragWhereItStands) {
  PlayRow2(0, false);
  PressWorld({0, 2});
  StepFrame();
  MoveWorld({1, 2});
  StepFrame();
  playing->OnEventPause(true);
  MoveWorld({3, 2});
  StepFrames(10);
  EXPECT_EQ(At(1).x, 1.0f);
  playing->OnEventPause(false);
  StepFrame();
  EXPECT_EQ(At(1).x, 3.0f);  // goes on with the pointer
  StepSeconds(0.5);
  ReleaseWorld({3, 2});
  StepFrame();
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));

  // Presses while paused pick nothing.
  playing->OnEventPause(true);
  Drag({3, 2}, {1, 2}, 0.6);
  EXPECT_EQ(At(1), (eng::Vec3{3, 2, 0}));
}

TEST_F(DragTest, TheWinIsDetectedInTheFrameOfThePressWhenTheExitIsFree) {
  struct Case {
    const char* name;
    std::vector<BlockInfor> blocks;
    bool wins;
  };
  const Case cases[] = {
      {"columns 2 and 3, way out free", {Main(2), AlongY(4, 0)}, true},
      {"columns 3 and 4: its own box may stand in column 4", {Main(3)}, true},
      {"columns 1 and 2: not far enough", {Main(1)}, false},
      {"column 5 of row 3 taken", {Main(2), AlongY(5, 2)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing->HideAllBlock();
    Play(LevelText(c.blocks));
    const float x = At(0).x;
    PressWorld({x, 3});
    StepFrame();
    EXPECT_EQ(playing->Session().Solved(), c.wins);
    EXPECT_EQ(arrow->activeSelf(), !c.wins);
    EXPECT_EQ(Block(0)->isUpdate, c.wins);
    ReleaseWorld({x, 3});
    StepFrame();
    EXPECT_EQ(Moves(), c.wins ? 1 : 0);  // the winning touch is the move that takes the block out
    EXPECT_TRUE(playing->Session().History().empty());
    StepSeconds(1.1);  // let a win step run before the next case
  }
}

TEST_F(DragTest, TheWinStepRunsOneSecondAfterTheWin) {
  Play(LevelText({Main(0), AlongY(4, 0)}));
  const size_t pendingBefore = platform.backend.Pending();
  PressWorld({0, 3});
  StepFrame(0.01);
  MoveWorld({2.25f, 3});
  StepFrame(0.01);  // won in the middle of the drag
  ASSERT_TRUE(playing->Session().Solved());
  const float winAt = Now();
  ReleaseWorld({2.25f, 3});
  StepFrame(0.01);
  EXPECT_EQ(Moves(), 1);  // that drag ends without a drop, but it is a move
  EXPECT_EQ(moveText->text, "1");
  EXPECT_TRUE(playing->Session().History().empty());  // with nothing to undo

  StepSeconds(winAt + 0.99 - Now(), 0.01);
  EXPECT_EQ(ActiveBlocks(), 2);
  EXPECT_GT(At(0).x, 2.25f);  // sliding out toward (8, 3)
  EXPECT_FALSE(Contains(Sounds(), "win"));
  StepSeconds(0.02, 0.01);
  EXPECT_EQ(ActiveBlocks(), 0);
  EXPECT_FALSE(Block(1)->boxsObj->activeSelf());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;
  EXPECT_EQ(Sounds().back(), "win");
  // The progression controller took over: the level's progress goes to the backend.
  EXPECT_GT(platform.backend.Pending(), pendingBefore);

  // Touches do nothing until the next board.
  const auto sounds = Sounds().size();
  Drag({4, 0}, {4, 3}, 0.6);
  EXPECT_EQ(Sounds().size(), sounds);
  EXPECT_EQ(At(1), (eng::Vec3{4, 0, 0}));
}

// A replay pressed while the main block slides out must not turn the win into a lost attempt.
TEST_F(DragTest, AWinShutsTheButtonsAndAResetCancelsItsWinStep) {
  Level& level = Play(LevelText({Main(0), AlongY(4, 0)}), HintText({{0, 4}}));
  level.SaveBestMove(2);
  game->PlayGame();
  const size_t pending = platform.backend.Pending();
  PressWorld({0, 3});
  StepFrame(0.01);
  MoveWorld({4, 3});
  StepFrame(0.01);
  ASSERT_FALSE(arrow->activeSelf());  // won
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;

  // The win is recorded in the frame it is found: the one-move best and the level counter.
  EXPECT_EQ(level.LoadBestMove(), 1);
  EXPECT_EQ(platform.backend.Pending(), pending + 1);

  playing->ReplayGame(true);
  StepSeconds(PlayingManager::kWinDelay + 0.5);
  EXPECT_EQ(ActiveBlocks(), 2);  // the board stays, back at its start
  EXPECT_EQ(At(0), (eng::Vec3{0, 3, 0}));
  EXPECT_FALSE(Contains(Sounds(), "win"));
  EXPECT_EQ(platform.backend.Pending(), pending + 1);  // the win's change only
  // Not even a win step called with no moves replaces a best record or raises the level again.
  game->WinGame();
  EXPECT_EQ(level.LoadBestMove(), 1);
  EXPECT_EQ(platform.backend.Pending(), pending + 1);

  // A win inside the input lock of a hint's reset: that reset's delayed step leaves the buttons shut.
  playing->HideAllBlock();
  Play(LevelText({Main(0), AlongY(4, 0)}), HintText({{0, 4}}));
  playing->HintGame();
  Drag({0, 3}, {4, 3});
  ASSERT_FALSE(arrow->activeSelf());
  StepSeconds(playing->InputLockSeconds());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;
}

TEST_F(DragTest, AFlickThatCarriesTheMainBlockOutWinsAtItsDrop) {
  Play(LevelText({Main(0), AlongY(4, 0)}));
  // The finger goes straight up: the block stays, and the flick throws it 3.5 → 4 cells on.
  Drag({0, 3}, {0, 6.5f}, 0.2);
  EXPECT_FALSE(playing->Session().Solved());
  FinishFlick();
  EXPECT_TRUE(playing->Session().Solved());
  EXPECT_EQ(Moves(), 1);
  EXPECT_EQ(playing->Session().History().size(), 1U);
  EXPECT_TRUE(Contains(Sounds(), "place"));
}

}  // namespace
}  // namespace exitrow::testing

namespace exitrow::testing {
namespace {

// The four-step level played through by hand: each drag counts, the main block wins in the middle
// of its drag, and the progression controller rates the attempt against the four-step solution.
TEST_F(DragTest, PlayingTheKnownSolutionWinsInAsManyMovesAsTheSolutionHasSteps) {
  Play(FourStepLevel());
  Drag({2, 3}, {2, 4});  // block 1 up
  Drag({3, 0}, {0, 0});  // block 3 left to the edge
  Drag({4, 1}, {4, 0});  // block 2 down: row 3 is free
  Drag({0, 3}, {4, 3});  // the main block out
  EXPECT_TRUE(playing->Session().Solved());
  EXPECT_EQ(Moves(), 4);
  StepSeconds(1);
  EXPECT_EQ(ActiveBlocks(), 0);
  EXPECT_EQ(game->bestMove, 4);
  EXPECT_EQ(game->CaculatorStarLevel(), 3);
  EXPECT_EQ(game->CurrentLevel->LoadBestMove(), 4);
}

}  // namespace
}  // namespace exitrow::testing
