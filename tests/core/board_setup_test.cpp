// Building a board: pools, names, start positions, the occupancy grid and the input lock.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace exitrow::testing {
namespace {

// Seven blocks: the main block and one or more of every other type.
std::string SevenBlocks() {
  return LevelText({Main(0), AlongX(0, 0), AlongX(2, 0, 3), AlongY(5, 0), AlongY(0, 4), AlongY(3, 3, 3), AlongX(4, 5)});
}

class BoardSetUp : public BoardTest {};

TEST_F(BoardSetUp, BuildsEveryEntryButTheLastNamedByIndex) {
  Layout(SevenBlocks());
  ASSERT_EQ(playing->blockObjsInGame.size(), 7U);
  // Top row first: A the main block, B… the others in entry order.
  EXPECT_EQ(playing->Session().Start().ToBoardString(),
            "EooFGG"
            "EooFoo"
            "AAoFoo"
            "oooooo"
            "oooooD"
            "BBCCCD");
  EXPECT_EQ(playing->Session().Now(), playing->Session().Start());
  EXPECT_TRUE(SceneFollowsThePlay());
  EXPECT_EQ(ActiveBlocks(), 7);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Block(i)->gameObject()->name, fmt::format("Block_{}", i));
  EXPECT_EQ(At(5), (eng::Vec3{3, 3, 0}));
  EXPECT_EQ(Block(0), playing->BlockPools().blockSpecial);
  EXPECT_EQ(Block(2)->blockRange, 3);
  EXPECT_FALSE(Block(5)->horizontal);
  EXPECT_TRUE(arrow->activeSelf());
  // The grid holds exactly the cells the blocks cover: 2 × 5 + 3 × 2 = 16 of 36.
  int occupied = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) occupied += Cell(x, y) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(occupied, 16);
  ASSERT_NE(Cell(3, 4), nullptr);
  EXPECT_EQ(Cell(3, 4)->Parent()->Parent(), Block(5)->gameObject());
}

TEST_F(BoardSetUp, InputAndEveryButtonStayShutForTheLockAfterTheBuild) {
  struct Case {
    std::string level;
    size_t entries;
  };
  const Case cases[] = {{SevenBlocks(), 8}, {LevelText({Main(2)}), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    for (eng::Button* button : buttons) button->interactable = true;
    playing->HideAllBlock();
    Layout(c.level);
    const double lock = static_cast<double>(c.entries) / 1.7 * 0.45;
    EXPECT_NEAR(playing->InputLockSeconds(), lock, 1e-6);
    for (size_t b = 0; b < buttons.size(); ++b) EXPECT_FALSE(Interactable(b)) << b;
    EXPECT_FALSE(playing->IsMoveBeginGame());
    StepSeconds(lock - 0.002);
    EXPECT_FALSE(playing->IsMoveBeginGame());
    EXPECT_FALSE(Interactable(0));
    StepSeconds(0.002);
    EXPECT_TRUE(playing->IsMoveBeginGame());
    for (size_t b = 0; b < buttons.size(); ++b) EXPECT_TRUE(Interactable(b)) << b;
  }
}

// The lock is no frozen screen: the blocks grow in one after another, each in its share of the lock,
// and all stand at full size before the input opens. A replay lays the board out again the same
// way; a hint's replay leaves it in view.
TEST_F(BoardSetUp, TheBoardAppearsBlockByBlockWhileTheInputIsShut) {
  Layout(SevenBlocks());
  const auto size = [&](size_t i) { return Block(i)->image->gameObject()->LocalScale(); };
  const auto full = [&](size_t i) { return size(i) == eng::Vec3::One(1); };
  const double share = playing->InputLockSeconds() / 8;  // 8 entries
  const double start = Now();
  for (size_t i = 0; i < 7; ++i) EXPECT_LT(size(i).x, 0.5f) << i;
  for (size_t k = 1; k <= 7; ++k) {
    StepSeconds(start + share * static_cast<double>(k) + 0.02 - Now());
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(full(i), i < k) << "after " << k << " shares, block " << i;
  }
  EXPECT_FALSE(playing->IsMoveBeginGame());
  OpenInput();
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(full(i)) << i;

  playing->ReplayGame(true);
  StepFrame();
  EXPECT_FALSE(full(6));
  OpenInput();
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(full(i)) << i;

  // A board hidden or reset half-way through leaves no block half-grown.
  playing->ReplayGame(true);
  StepSeconds(share);
  playing->HintGame();
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(full(i)) << i;
}

TEST_F(BoardSetUp, APressDuringTheLockDoesNothing) {
  Layout(FourStepLevel());
  Drag({2, 3.5f}, {2, 4.5f}, 0.6);
  EXPECT_EQ(At(1), (eng::Vec3{2, 3, 0}));
  EXPECT_EQ(Moves(), 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(BoardSetUp, ForcesTheMainFlagAndLowersCoordinatesAboveFive) {
  BlockInfor notMain = Main(1);
  notMain.blockMain = false;
  Level& level = Layout(LevelText({notMain, AlongY(7, 0), AlongX(0, 9)}));
  const auto& entries = level.levelData.blockInfors;
  EXPECT_TRUE(entries[0].blockMain);
  EXPECT_EQ(entries[1].x, 5);
  EXPECT_EQ(entries[2].y, 5);
  EXPECT_EQ(At(1), (eng::Vec3{5, 0, 0}));
  EXPECT_EQ(At(2), (eng::Vec3{0, 5, 0}));
  EXPECT_TRUE(Block(0)->blockSpecial);
}

TEST_F(BoardSetUp, PoolsAreReusedAcrossBoardsAndGrowOnlyByWhatIsMissing) {
  Layout(LevelText({Main(0), AlongX(0, 0, 3), AlongX(3, 0, 3), AlongY(5, 3)}));
  const std::vector<BlockObj*> first = playing->blockObjsInGame;
  ASSERT_EQ(playing->BlockPools().blockObjsWidth3.size(), 2U);
  const size_t objects = engine.ObjectCount();

  // The next board needs three blocks of length 3 along x: the two free ones and one new clone.
  playing->HideAllBlock();
  Layout(LevelText({Main(1), AlongX(0, 5, 3), AlongX(3, 5, 3), AlongX(0, 1, 3)}), FourStepHints(), 2);
  EXPECT_EQ(playing->BlockPools().blockObjsWidth3.size(), 3U);
  EXPECT_EQ(Block(0), first[0]);
  EXPECT_EQ(Block(1), first[1]);
  EXPECT_EQ(Block(2), first[2]);
  EXPECT_GT(engine.ObjectCount(), objects);
  EXPECT_FALSE(first[3]->gameObject()->activeSelf());  // the type-2 block stays free in its pool
  EXPECT_EQ(ActiveBlocks(), 4);
  // Cells only the old board covered are empty.
  EXPECT_EQ(Cell(5, 3), nullptr);
  EXPECT_EQ(Cell(0, 0), nullptr);
  EXPECT_EQ(Cell(0, 3), nullptr);
  EXPECT_EQ(Cell(1, 3), Block(0)->boxs[0]);

  // A third board of the first shape clones nothing at all.
  playing->HideAllBlock();
  const size_t grown = engine.ObjectCount();
  Layout(LevelText({Main(0), AlongX(0, 0, 3), AlongX(3, 0, 3), AlongY(5, 3)}), FourStepHints(), 3);
  EXPECT_EQ(engine.ObjectCount(), grown);
  EXPECT_EQ(Block(3), first[3]);
}

TEST_F(BoardSetUp, BlockTypesAndTheOneMainBlock) {
  struct Case {
    bool isPortrait;
    int width;
    bool special;
    int type;
  };
  const Case cases[] = {{true, 2, false, 0}, {true, 3, false, 1},  {false, 2, false, 2}, {false, 3, false, 3},
                        {true, 4, false, 0}, {false, 4, false, 3}, {false, 3, true, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(playing->GetBlockType(c.isPortrait, c.width, c.special), c.type)
        << c.isPortrait << " " << c.width << " " << c.special;
  }
  BlockObj* main = playing->GetBlockObj(true, 2, true);
  ASSERT_NE(main, nullptr);
  main->gameObject()->SetActive(true);
  EXPECT_EQ(playing->GetBlockObj(false, 3, true), main);
  EXPECT_TRUE(main->blockSpecial);
  EXPECT_TRUE(playing->BlockPools().blockObjsWidth2.empty());
}

TEST_F(BoardSetUp, TakingAFreeLengthThreeBlockAlongYLogsItsState) {
  Layout(LevelText({Main(0), AlongY(5, 0, 3)}));
  EXPECT_EQ(log.Count("blockObjsHeight3[i] : False"), 0U);  // cloned, not taken
  playing->HideAllBlock();
  Layout(LevelText({Main(0), AlongY(5, 0, 3)}), FourStepHints(), 2);
  EXPECT_EQ(log.Count("blockObjsHeight3[i] : False"), 1U);
}

TEST_F(BoardSetUp, UpdateAllGridFollowsBlocksMovedByHand) {
  Layout(FourStepLevel());
  Block(1)->gameObject()->SetPosition({2, 4, 0});
  Block(3)->gameObject()->SetPosition({0, 0, 0});
  playing->UpdateAllGrid();
  EXPECT_EQ(Cell(2, 3), nullptr);
  EXPECT_EQ(Cell(2, 5), Block(1)->boxs[1]);
  EXPECT_EQ(Cell(1, 0), Block(3)->boxs[1]);
  EXPECT_EQ(Cell(3, 0), nullptr);
  EXPECT_EQ(Cell(4, 0), nullptr);
}

TEST_F(BoardSetUp, AnEarlierResetStillOpensTheInputOnTime) {
  Layout(FourStepLevel());  // its reset opens the input `lock` after the build
  const double lock = playing->InputLockSeconds();
  StepSeconds(lock / 2);
  playing->Reset(false);
  StepSeconds(lock / 2 + 0.01);
  EXPECT_TRUE(playing->IsMoveBeginGame());
  EXPECT_TRUE(Interactable(1));
}

TEST_F(BoardSetUp, HideAllBlockStopsSlideOutsAndHidesShadowAndHand) {
  Play(FourStepLevel());
  playing->HintGame();
  BlockObj* shadow = playing->ShadowBlock();
  ASSERT_NE(shadow, nullptr);
  Block(0)->WinGame();
  playing->HideAllBlock();
  EXPECT_EQ(ActiveBlocks(), 0);
  EXPECT_FALSE(Block(0)->isUpdate);
  EXPECT_FALSE(Block(0)->boxsObj->activeSelf());
  EXPECT_EQ(playing->ShadowBlock(), nullptr);
  EXPECT_FALSE(shadow->gameObject()->activeSelf());
  EXPECT_FALSE(hand->gameObject()->activeSelf());
}

TEST_F(BoardSetUp, PlayGameClearsThePauseAndBuildsOnlyAfterItsWait) {
  playing->OnEventPause(true);
  Prepare(*game, 1, FourStepLevel(), FourStepHints());
  playing->PlayGame(0.06f);
  EXPECT_FALSE(playing->IsPause());
  StepSeconds(0.05);
  EXPECT_TRUE(playing->blockObjsInGame.empty());
  StepSeconds(0.01);
  EXPECT_EQ(playing->blockObjsInGame.size(), 4U);
}

// A second lay-out while a board is shown (the game screen lays the level out on its own as well):
// the blocks of the board left behind go back to their pools, so a press finds only the new board's.
TEST_F(BoardSetUp, ALayOutOverAShownBoardLeavesOnlyTheNewBoardsBlocksToPick) {
  Play(FourStepLevel());
  playing->PlayGame(0.06f);
  StepSeconds(0.07);
  OpenInput();
  EXPECT_EQ(engine.FindObjectsOfType<BlockObj>().size(), 4U);
  Drag({2.2f, 3.2f}, {2.2f, 4.2f}, 0.6);
  EXPECT_EQ(playing->Session().History(), (std::vector<PlayStep>{{1, 3, 4}}));
  EXPECT_TRUE(SceneFollowsThePlay());
}

// --- Levels the board refuses (the reasons themselves: board_rules_test.cpp).

TEST_F(BoardSetUp, ARefusedLevelLogsOneLineNamingItAndBuildsNoBoard) {
  ExpectErrorLog("Level 3 of game mode 0 is refused");
  Layout(LevelText({Main(0), AlongY(1, 2)}), FourStepHints(), 3);
  EXPECT_TRUE(playing->blockObjsInGame.empty());
  EXPECT_EQ(engine.FindObjectOfType<BlockObj>(), nullptr);
  const auto errors = log.Texts(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0], "Level 3 of game mode 0 is refused: blocks 0 and 1 overlap at cell (1, 3). No board is built.");

  // Play goes on: the next level builds as usual.
  Layout(FourStepLevel(), FourStepHints(), 4);
  EXPECT_EQ(ActiveBlocks(), 4);
}

}  // namespace
}  // namespace exitrow::testing
