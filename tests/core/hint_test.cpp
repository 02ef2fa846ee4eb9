// Hints: the stored solution shown step by step, with the shadow block and the hint hand.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace exitrow::testing {
namespace {

class HintTest : public BoardTest {
 protected:
  bool Dimmed(size_t block) const {
    return Block(block)->fadeObj->activeSelf() && !Block(block)->boxsObj->activeSelf();
  }
  const std::string& ShadowName() const { return playing->ShadowBlock()->gameObject()->name; }
  eng::Vec3 ShadowAt() const { return playing->ShadowBlock()->gameObject()->Position(); }
};

TEST_F(HintTest, StartingAHintPutsTheBoardBackAndShowsTheFirstStep) {
  Play(FourStepLevel());
  Drag({3, 0}, {2, 0});  // block 3 one cell left
  ASSERT_EQ(Moves(), 1);
  playing->HintGame();

  EXPECT_EQ(At(3), (eng::Vec3{3, 0, 0}));
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(moveText->text, "0");
  EXPECT_TRUE(playing->Session().History().empty());
  EXPECT_EQ(playing->Session().Now(), playing->Session().Start());
  EXPECT_TRUE(SceneFollowsThePlay());
  EXPECT_TRUE(playing->IsHint());
  EXPECT_EQ(playing->CountHint(), 0);
  EXPECT_TRUE(playing->IsMoveBeginGame());  // the input stays open
  EXPECT_TRUE(Interactable(0));
  EXPECT_FALSE(Interactable(1));
  EXPECT_FALSE(Interactable(2));

  // Step 0 moves block 1 up one cell: every other block is dimmed, the shadow waits at (2, 4).
  EXPECT_FALSE(Dimmed(1));
  for (const size_t other : {0U, 2U, 3U}) EXPECT_TRUE(Dimmed(other)) << other;
  BlockObj* shadow = playing->ShadowBlock();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_1");
  EXPECT_EQ(ShadowAt(), (eng::Vec3{2, 4, 0}));
  EXPECT_TRUE(shadow->gameObject()->activeSelf());
  EXPECT_TRUE(shadow->hintObj->activeSelf());
  EXPECT_FALSE(shadow->boxsObj->activeSelf());
  EXPECT_FALSE(shadow->image->gameObject()->activeSelf());
  EXPECT_FALSE(shadow->blockSpecial);
  EXPECT_EQ(shadow->blockRange, 2);
  EXPECT_FALSE(shadow->horizontal);
  // Not a block of the board: not in its list and not in the grid.
  EXPECT_EQ(std::count(playing->blockObjsInGame.begin(), playing->blockObjsInGame.end(), shadow), 0);
  EXPECT_EQ(Cell(2, 5), nullptr);
  EXPECT_TRUE(hand->IsGliding());
  EXPECT_EQ(hand->from(), (eng::Vec3{2, 3, 0}));
  EXPECT_EQ(hand->to(), (eng::Vec3{2, 4, 0}));

  // Dimmed blocks cannot be picked.
  Drag({3, 0}, {0, 0});
  EXPECT_EQ(At(3), (eng::Vec3{3, 0, 0}));
}

TEST_F(HintTest, TheWholeSolutionStepByStepEndsInTheWinWithoutFinishingTheHint) {
  Play(FourStepLevel());
  playing->HintGame();

  Drag({2, 3}, {2, 4});
  EXPECT_EQ(At(1), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(playing->CountHint(), 1);
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_3");
  EXPECT_EQ(ShadowAt(), (eng::Vec3{0, 0, 0}));
  EXPECT_TRUE(Dimmed(1));
  EXPECT_FALSE(Dimmed(3));
  EXPECT_FALSE(Interactable(2));  // a move during a hint does not enable undo

  Drag({3, 0}, {0, 0});
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_2");
  EXPECT_EQ(ShadowAt(), (eng::Vec3{4, 0, 0}));

  Drag({4, 1}, {4, 0});
  // The main block's shadow is an ordinary block of its shape: type 0.
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_0");
  EXPECT_EQ(ShadowAt(), (eng::Vec3{4, 3, 0}));
  const std::vector<BlockObj*>& alongX2 = playing->BlockPools().blockObjsWidth2;
  EXPECT_NE(std::find(alongX2.begin(), alongX2.end(), playing->ShadowBlock()), alongX2.end());
  EXPECT_EQ(Moves(), 3);

  // The main block wins on its way to the shadow; the hint is left as it stands.
  PressWorld({0, 3});
  StepFrame();
  MoveWorld({2.5f, 3});
  StepFrame();
  EXPECT_TRUE(playing->Session().Solved());
  EXPECT_TRUE(playing->IsHint());
  StepSeconds(1.1);
  EXPECT_EQ(ActiveBlocks(), 0);
  EXPECT_TRUE(playing->ShadowBlock()->gameObject()->activeSelf());
  EXPECT_TRUE(hand->gameObject()->activeSelf());
  playing->HideAllBlock();
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_EQ(playing->ShadowBlock(), nullptr);
}

TEST_F(HintTest, TheLastCorrectDropEndsTheHint) {
  Play(LevelText({Main(0), AlongY(2, 3)}), HintText({{1, 1}}));
  playing->HintGame();
  BlockObj* shadow = playing->ShadowBlock();
  Drag({2, 3}, {2, 4});
  EXPECT_FALSE(playing->IsHint());
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_TRUE(Interactable(b)) << b;
  EXPECT_FALSE(Dimmed(0));
  EXPECT_FALSE(Dimmed(1));
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_EQ(playing->ShadowBlock(), shadow);  // kept until the next reset
  EXPECT_FALSE(shadow->gameObject()->activeSelf());
  EXPECT_EQ(At(1), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(Moves(), 1);
}

TEST_F(HintTest, ADropOffTheShadowGoesBackButStillCountsItsMove) {
  Play(LevelText({Main(0), AlongY(2, 2)}), HintText({{1, 2}}));
  playing->HintGame();
  ASSERT_EQ(ShadowAt(), (eng::Vec3{2, 4, 0}));
  Drag({2, 2}, {2, 3});  // one cell short
  EXPECT_EQ(At(1), (eng::Vec3{2, 2, 0}));
  EXPECT_EQ(Cell(2, 2), Block(1)->boxs[0]);
  EXPECT_EQ(Moves(), 1);
  EXPECT_TRUE(playing->IsHint());
  EXPECT_EQ(playing->CountHint(), 0);
  // The step is kept from where the drag started to where it was let go; its undo moves nothing.
  EXPECT_EQ(playing->Session().History(), (std::vector<PlayStep>{{1, 2, 3}}));
  EXPECT_TRUE(SceneFollowsThePlay());
  EXPECT_EQ(Sounds().back(), "place");

  // A drop where the drag started is no move.
  Drag({2, 2}, {2, 2.25f});
  EXPECT_EQ(Moves(), 1);
  EXPECT_EQ(At(1), (eng::Vec3{2, 2, 0}));
}

TEST_F(HintTest, AQuickReleaseDuringAHintSnapsInsteadOfFlicking) {
  // A flick would throw the block 0.8 + 0.8 on, past the shadow; the snap lands on it.
  Play(LevelText({Main(0), AlongY(2, 0)}), HintText({{1, 1}}));
  playing->HintGame();
  Drag({2, 0}, {2, 0.8f}, 0.2);
  EXPECT_FALSE(InFlight(1));
  EXPECT_EQ(At(1), (eng::Vec3{2, 1, 0}));
  EXPECT_FALSE(playing->IsHint());
}

TEST_F(HintTest, TheNextStepIsShownBeforeTheDroppedBlockIsPlaced) {
  // Two steps of the same block: the second shadow is measured from where the first drop let go.
  Play(LevelText({Main(0), AlongY(2, 0)}), HintText({{1, 2}, {1, 1}}));
  playing->HintGame();
  Drag({2, 0}, {2, 2.375f});  // lands on the shadow's cell, 2
  EXPECT_EQ(At(1), (eng::Vec3{2, 2, 0}));
  EXPECT_EQ(playing->CountHint(), 1);
  EXPECT_EQ(ShadowAt(), (eng::Vec3{2, 3.375f, 0}));
  EXPECT_EQ(hand->from(), (eng::Vec3{2, 2.375f, 0}));
  // The shadow's cell is read truncated: 3.
  Drag({2, 2}, {2, 3});
  EXPECT_FALSE(playing->IsHint());
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
}

TEST_F(HintTest, StartingAHintAgainStartsOverFromTheFirstStep) {
  Play(FourStepLevel());
  playing->HintGame();
  Drag({2, 3}, {2, 4});
  BlockObj* second = playing->ShadowBlock();
  ASSERT_EQ(ShadowName(), "Block_Shadow_Block_3");
  playing->HintGame();
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
  EXPECT_EQ(playing->CountHint(), 0);
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_1");
  EXPECT_EQ(ShadowAt(), (eng::Vec3{2, 4, 0}));
  if (playing->ShadowBlock() != second) {
    EXPECT_FALSE(second->gameObject()->activeSelf());
  }
  EXPECT_TRUE(Dimmed(3));
  EXPECT_FALSE(Dimmed(1));
}

// An undo would take the board off the solution the hint is showing, so it stays shut until the
// hint is over; the reset's delayed step opens the other buttons.
TEST_F(HintTest, UndoStaysShutWhileAHintRuns) {
  Play(FourStepLevel());
  playing->HintGame();
  ASSERT_FALSE(Interactable(1));
  StepSeconds(playing->InputLockSeconds() + 0.01);
  EXPECT_TRUE(Interactable(0));
  EXPECT_TRUE(Interactable(1));
  EXPECT_FALSE(Interactable(2));

  Drag({2, 3}, {2, 4});
  const eng::Vec3 shadow = ShadowAt();
  playing->UndoGame();
  EXPECT_EQ(At(1), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(Moves(), 1);
  EXPECT_EQ(ShadowAt(), shadow);
  EXPECT_FALSE(Interactable(2));
  // The hint goes on from where it stands.
  Drag({3, 0}, {0, 0});
  EXPECT_EQ(At(3), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(ShadowName(), "Block_Shadow_Block_2");
}

// The next board starts plain: no hand, no shadow, nothing dimmed.
TEST_F(HintTest, AWinDuringAHintLeavesNoHandOrShadowOnTheNextBoard) {
  Play(FourStepLevel());
  playing->HintGame();
  Drag({2, 3}, {2, 4});
  Drag({3, 0}, {0, 0});
  Drag({4, 1}, {4, 0});
  BlockObj* shadow = playing->ShadowBlock();
  Drag({0, 3}, {4, 3});
  ASSERT_FALSE(arrow->activeSelf());  // won
  StepSeconds(PlayingManager::kWinDelay + 0.1);

  Layout(FourStepLevel(), FourStepHints(), 2);
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_FALSE(shadow->gameObject()->activeSelf() && shadow->hintObj->activeSelf());
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Dimmed(i)) << i;
}

TEST_F(HintTest, AHintTextThatNamesNoBlockOfTheBoardIsRefusedWithoutACrash) {
  ExpectErrorLog("has no usable hint");
  ExpectErrorLog("names block 9, which is not on the board");
  Play(FourStepLevel(), HintText({}));
  Drag({3, 0}, {2, 0});
  playing->HintGame();
  EXPECT_FALSE(playing->IsHint());
  EXPECT_EQ(At(3), (eng::Vec3{2, 0, 0}));  // nothing was reset
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1U);

  // A later step naming a block the board lacks ends the hint at that step.
  playing->HideAllBlock();
  Play(FourStepLevel(), HintText({{1, 1}, {9, 1}}), 2);
  playing->HintGame();
  Drag({2, 3}, {2, 4});
  EXPECT_FALSE(playing->IsHint());
  EXPECT_EQ(At(1), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 2U);
}

}  // namespace
}  // namespace exitrow::testing
