#include "scenes/game_scene.h"

#include <gtest/gtest.h>

#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "engine/popup_manager.h"
#include "platform/store_saver.h"
#include "progression/game_manager.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/level_list_item.h"
#include "screens_fixture.h"

namespace exitrow::testing {
namespace {

class GameSceneTest : public ScreensTest {
 protected:
  // The title screen, then the level list, then the level the counter points to.
  void Open(int levelCounter, int stage) {
    Start(levelCounter);
    OpenFromList(stage);
    ASSERT_NE(game->CurrentLevel, nullptr);
  }
  std::string Text(eng::Text* label) const { return label != nullptr ? label->text : "<none>"; }
  BlockObj* Block(size_t i) const { return PlayingManager::instance->blockObjsInGame.at(i); }

  void ShipTwo() { ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2)); }
};

TEST_F(GameSceneTest, TheLevelPickedOnTheListOpensWithItsLabels) {
  ShipTwo();
  Open(2, 2);
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
  EXPECT_EQ(Text(game->levelText), "2");
  EXPECT_EQ(Text(game->packText), "Easy");
  EXPECT_EQ(Text(game->moveText), "0");
  EXPECT_EQ(Text(game->bestMoveText), "--/2");
  // Three blocks from the four entries, placed on their cells.
  ASSERT_EQ(PlayingManager::instance->blockObjsInGame.size(), 3u);
  EXPECT_EQ(Block(0)->gameObject()->Position(), (eng::Vec3{1, 3, 0}));
  EXPECT_TRUE(Block(0)->blockSpecial);
}

TEST_F(GameSceneTest, DraggingWinsTheLevelAndNextGoesBackToTheListWithTheFollowingLevelCurrent) {
  ShipTwo();
  Open(1, 1);
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(Block(1)->GetIntPositionY(), 0);
  EXPECT_EQ(Text(game->moveText), "1");

  DragCells({1, 3}, {3.6f, 3});
  EXPECT_TRUE(PlayingManager::instance->IsWinGame());
  EXPECT_FALSE(PlayingManager::instance->settings.arrowImage->activeSelf());
  StepSeconds(1.05);
  ASSERT_TRUE(Popups().IsShowing("win"));
  // The winning drag is the second move.
  EXPECT_EQ(TextOf("WinMoves"), "move:2");
  EXPECT_EQ(TextOf("WinBest"), "best:2");
  // The win raised the level counter on the backend.
  EXPECT_EQ(PendingChanges("LV"), std::vector<int>{1});
  AnswerCurrencies();

  Tap("NextButton");
  EXPECT_FALSE(Popups().IsShowing("win"));
  EXPECT_EQ(Current(), "levels");
  StepFrames(3);
  eng::GameObject* next = LevelItemOf(2);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->GetComponent<LevelListItem>()->current);
  TapObject(*next);
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
  EXPECT_EQ(Text(game->moveText), "0");
}

// A skip pressed while the won board slides out would cancel the win (no popup, no stars) and pay a
// skip for a level already won: the skip buttons are shut with the others until the next level.
TEST_F(GameSceneTest, TheSkipButtonsAreShutFromTheWinUntilTheNextLevel) {
  ShipTwo();
  Open(1, 1);
  DragCells({4, 3}, {4, 1});
  DragCells({1, 3}, {3.6f, 3});
  ASSERT_TRUE(PlayingManager::instance->IsWinGame());
  Tap("SkipButton");
  Tap("SkipVideoButton");
  StepSeconds(1.05);
  EXPECT_TRUE(Popups().IsShowing("win"));
  EXPECT_EQ(PendingChanges("LV"), std::vector<int>{1});
  EXPECT_TRUE(PendingChanges("SL").empty());
  EXPECT_EQ(Current(), "game");
}

// From the win until the win popup, no door leads off the board: the back key, the Back button and
// Pause do nothing, so no other level can be opened either, at any moment of the slide-out; the
// popup then comes, and the level list it leads to shows the win.
TEST_F(GameSceneTest, EveryDoorStaysShutDuringTheWinsSlideOutAndTheListShowsTheWin) {
  ShipModes({40});
  Start(1);
  Tap("PlayButton");
  StepFrames(3);
  int stage = 1;
  for (const char* door : {"back key", "Back button", "Pause", "another level"}) {
    // From the winning drag's release: the win was found while it was under way.
    for (const double moment : {0.0, 0.25, 0.5, 0.75}) {
      SCOPED_TRACE(::testing::Message() << door << " " << moment << " s after the release, level " << stage);
      ASSERT_EQ(Current(), "levels");
      eng::GameObject* item = LevelItemOf(stage);
      eng::GameObject* other = LevelItemOf(stage + 1);
      ASSERT_NE(item, nullptr);
      ASSERT_NE(other, nullptr);
      const eng::Vec2 otherAt = CanvasLayout::BoxOf(*other)->Center();
      TapObject(*item);
      ASSERT_TRUE(FramesUntil(InputOpen));
      DragCells({4, 3}, {4, 1});
      DragCells({1, 3}, {3.6f, 3});
      ASSERT_TRUE(PlayingManager::instance->IsWinGame());
      StepSeconds(moment);
      const auto& screen = dynamic_cast<const GameScreen&>(*Screens().Get("game"));
      EXPECT_FALSE(screen.backButton->interactable || screen.pauseButton->interactable) << "shown shut";
      const std::string which = door;
      if (which == "back key") {
        Back();
      } else if (which == "Back button") {
        Tap("BackButton");
      } else if (which == "Pause") {
        Tap("PauseButton");
      } else {
        Tap("BackButton");
        TapScreen(otherAt);
      }
      EXPECT_EQ(Current(), "game");
      EXPECT_FALSE(Popups().IsShowing("pause"));
      EXPECT_EQ(game->CurrentLevel->levelStage, stage);
      ASSERT_TRUE(FramesUntil([this] { return Popups().IsShowing("win"); }, 90));
      AnswerCurrencies();
      Tap("NextButton");
      ASSERT_EQ(Current(), "levels");
      StepFrames(3);
      ++stage;
      eng::GameObject* next = LevelItemOf(stage);
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(next->GetComponent<LevelListItem>()->current);
      EXPECT_FALSE(next->GetComponent<LevelListItem>()->lockedObj->activeSelf());
    }
  }
  // Once the popup has shown, the screen's doors are open again (the popup itself keeps the back key).
  TapObject(*LevelItemOf(stage));
  ASSERT_TRUE(FramesUntil(InputOpen));
  DragCells({4, 3}, {4, 1});
  DragCells({1, 3}, {3.6f, 3});
  EXPECT_FALSE(Screens().Get("game")->CanGoBack());
  ASSERT_TRUE(FramesUntil([this] { return Popups().IsShowing("win"); }, 90));
  EXPECT_TRUE(Screens().Get("game")->CanGoBack());
  StepFrame();
  EXPECT_TRUE(dynamic_cast<const GameScreen&>(*Screens().Get("game")).backButton->interactable);
}

TEST_F(GameSceneTest, TheButtonsUndoReplayAndHintThroughThePlayController) {
  ShipTwo();
  Open(1, 1);
  DragCells({4, 3}, {4, 1});
  ASSERT_EQ(Block(1)->GetIntPositionY(), 0);

  Tap("UndoButton");
  EXPECT_EQ(Block(1)->GetIntPositionY(), 2);
  EXPECT_EQ(Text(game->moveText), "2");  // an undo counts as a move

  DragCells({4, 3}, {4, 1});
  Tap("ReplayButton");
  EXPECT_EQ(Block(1)->GetIntPositionY(), 2);
  EXPECT_EQ(Text(game->moveText), "0");
  ASSERT_TRUE(FramesUntil(InputOpen));

  Tap("HintButton");
  EXPECT_TRUE(PlayingManager::instance->IsHint());
  ASSERT_NE(PlayingManager::instance->ShadowBlock(), nullptr);
  EXPECT_EQ(PlayingManager::instance->ShadowBlock()->gameObject()->Position(), (eng::Vec3{4, 0, 0}));
}

TEST_F(GameSceneTest, AnOpenPopupShieldsTheButtonsUnderIt) {
  ShipTwo();
  Open(1, 1);
  DragCells({4, 3}, {4, 1});
  const eng::Vec2 undo = CenterOf("UndoButton");
  Popups().Show("nointernet");
  TapScreen(undo);
  EXPECT_EQ(Block(1)->GetIntPositionY(), 0);
  Popups().Hide("nointernet");
  TapScreen(undo);
  EXPECT_EQ(Block(1)->GetIntPositionY(), 2);
  // Nor does the board take a press while the popup is open.
  Popups().Show("nointernet");
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(Block(1)->GetIntPositionY(), 2);
  // No drag was left half-begun under the popup: once it closes, the block moves as usual.
  Popups().Hide("nointernet");
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(Block(1)->GetIntPositionY(), 0);
}

TEST_F(GameSceneTest, OneStoreSaverServesTheSceneTheHostsWhenThereIsOne) {
  ShipLevels(Line(kLevel1, kHints1));
  Start(1);
  EXPECT_EQ(engine.FindObjectsOfType<platform::StoreSaver>().size(), 1u) << "the controllers share one";

  eng::GameObject* host = engine.CreateObject("StoreSaver");
  engine.DontDestroyOnLoad(host);
  host->AddComponent<platform::StoreSaver>();
  ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
  const auto savers = engine.FindObjectsOfType<platform::StoreSaver>();
  ASSERT_EQ(savers.size(), 1u);
  EXPECT_EQ(savers[0]->gameObject(), host);

  StepFrame();
  const int saves = platform.store.SaveCount();
  GameManager::instance->AllLevels[0][0].SaveBestMove(4);
  StepFrame();
  EXPECT_EQ(platform.store.SaveCount(), saves + 1);
}

TEST_F(GameSceneTest, WithoutLevelsTheSceneStillRunsAndTheListIsEmpty) {
  ShipLevels("");
  Start(1);
  Tap("PlayButton");
  StepFrames(30);
  EXPECT_EQ(Current(), "levels");
  EXPECT_EQ(TextOf("PageText"), "0/0");
  EXPECT_EQ(LevelItemOf(1), nullptr);
  Back();
  EXPECT_EQ(Current(), "main");
}

}  // namespace
}  // namespace exitrow::testing
