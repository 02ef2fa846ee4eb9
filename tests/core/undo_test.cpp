// Undo, replay and the clearing before a skipped level.
#include <gtest/gtest.h>

#include <functional>

#include "board_fixture.h"

namespace exitrow::testing {
namespace {

class UndoTest : public BoardTest {};

TEST_F(UndoTest, UndoWithNothingToUndoOnlyDisablesTheButton) {
  Play(FourStepLevel());
  ASSERT_TRUE(Interactable(2));  // the reset's delayed step enabled every button
  playing->UndoGame();
  EXPECT_FALSE(Interactable(2));
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
}

TEST_F(UndoTest, UndoTakesBackTheLastMoveAndCountsAsAMove) {
  Play(FourStepLevel());
  Drag({2, 3}, {2, 4});  // block 1 up
  Drag({3, 0}, {1, 0});  // block 3 two left
  Drag({2, 0}, {1, 0});  // block 3 (now at 1) one more left
  ASSERT_EQ(At(3), (eng::Vec3{0, 0, 0}));
  ASSERT_EQ(Moves(), 3);
  const auto sounds = Sounds().size();

  playing->UndoGame();
  EXPECT_EQ(At(3), (eng::Vec3{1, 0, 0}));
  EXPECT_EQ(Moves(), 4);
  EXPECT_EQ(moveText->text, "4");
  EXPECT_EQ(playing->Session().History().size(), 2U);
  EXPECT_TRUE(Interactable(2));
  EXPECT_EQ(Cell(0, 0), nullptr);
  EXPECT_EQ(Cell(1, 0), Block(3)->boxs[0]);
  EXPECT_TRUE(SceneFollowsThePlay());
  EXPECT_EQ(Sounds().size(), sounds);  // undo is silent

  playing->UndoGame();
  EXPECT_EQ(At(3), (eng::Vec3{3, 0, 0}));
  playing->UndoGame();
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
  EXPECT_EQ(Moves(), 6);
  EXPECT_FALSE(Interactable(2));
}

TEST_F(UndoTest, ReplayPutsEveryBlockBackAndShutsTheInputForTheLock) {
  Play(FourStepLevel());
  Drag({2, 3}, {2, 4});
  Drag({3, 0}, {0, 0});
  playing->ReplayGame(true);
  EXPECT_EQ(playing->Session().Now(), playing->Session().Start());
  EXPECT_TRUE(SceneFollowsThePlay());
  EXPECT_EQ(Cell(2, 3), Block(1)->boxs[0]);
  EXPECT_EQ(Cell(0, 0), nullptr);
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(moveText->text, "0");
  EXPECT_TRUE(playing->Session().History().empty());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;

  Drag({2, 3}, {2, 4}, 0.6);  // shut
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
  StepSeconds(playing->InputLockSeconds());
  EXPECT_TRUE(playing->IsMoveBeginGame());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_TRUE(Interactable(b)) << b;
  Drag({2, 3}, {2, 4});
  EXPECT_EQ(At(1), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(Moves(), 1);
}

// A reset in the middle of a flick stops it where the drag began: no block lands on cells the grid
// does not know of.
TEST_F(UndoTest, AReplayHintUndoOrSkipDuringAFlickLeavesNoPhantomBlock) {
  struct Case {
    const char* name;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"replay", [&] { playing->ReplayGame(true); }},
      {"hint", [&] { playing->HintGame(); }},
      {"undo", [&] { playing->UndoGame(); }},
      {"skip to the next board",
       [&] {
         playing->NextLevel();
         Layout(FourStepLevel(), FourStepHints(), 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing->HideAllBlock();
    Play(FourStepLevel());
    Drag({2, 3}, {2, 4});          // block 1 up: a move to take back
    Drag({3, 0}, {2.2f, 0}, 0.2);  // block 3 flicked left, toward column 1
    ASSERT_TRUE(InFlight(3));
    c.action();
    EXPECT_TRUE(SceneFollowsThePlay());
    EXPECT_EQ(At(3), (eng::Vec3{3, 0, 0}));
    StepSeconds(PlayingManager::kFlickSeconds + 0.1);
    EXPECT_TRUE(GridAgreesWithBlocks());
    EXPECT_EQ(At(3), (eng::Vec3{3, 0, 0}));
    EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));  // back at its start, or its move taken back
  }
}

TEST_F(UndoTest, ReplayDuringAHintClearsIt) {
  Play(FourStepLevel());
  playing->HintGame();
  BlockObj* shadow = playing->ShadowBlock();
  playing->ReplayGame(true);
  EXPECT_FALSE(playing->IsHint());
  EXPECT_EQ(playing->ShadowBlock(), nullptr);
  EXPECT_FALSE(shadow->gameObject()->activeSelf());
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(Block(i)->fadeObj->activeSelf()) << i;
    EXPECT_TRUE(Block(i)->boxsObj->activeSelf()) << i;
  }
}

TEST_F(UndoTest, NextLevelHidesTheBlocksAndTheNextBoardReusesThem) {
  Play(FourStepLevel());
  playing->HintGame();
  const std::vector<BlockObj*> blocks = playing->blockObjsInGame;
  playing->NextLevel();
  EXPECT_EQ(ActiveBlocks(), 0);
  EXPECT_FALSE(Block(1)->boxsObj->activeSelf());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;
  // Shadow, hand and grid are left for the next build.
  EXPECT_TRUE(playing->ShadowBlock()->gameObject()->activeSelf());
  EXPECT_TRUE(hand->gameObject()->activeSelf());
  EXPECT_NE(Cell(0, 3), nullptr);

  Layout(FourStepLevel(), FourStepHints(), 2);
  EXPECT_EQ(playing->blockObjsInGame, blocks);
  EXPECT_EQ(playing->ShadowBlock(), nullptr);
  EXPECT_FALSE(playing->IsHint());
  EXPECT_EQ(ActiveBlocks(), 4);
}

}  // namespace
}  // namespace exitrow::testing
