#include "scenes/game_scene.h"

#include <gtest/gtest.h>

#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "engine/popup_manager.h"
#include "platform/store_saver.h"
#include "progression/game_manager.h"
#include "scene_test_fixture.h"
#include "ui/popups/popup_win.h"

namespace exitrow::testing {
namespace {

class GameSceneTest : public ScenesTest {
 protected:
  void Open(int levelCounter) {
    SetBalances(levelCounter);
    ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
    ASSERT_TRUE(FramesUntil(InputOpen)) << "the level never opened for input";
    game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->CurrentLevel, nullptr);
  }
  std::string Text(eng::Text* label) const { return label != nullptr ? label->text : "<none>"; }
  BlockObj* Block(size_t i) const { return PlayingManager::instance->blockObjsInGame.at(i); }
  eng::PopupManager& Popups() const { return *eng::PopupManager::Instance(); }

  GameManager* game = nullptr;
};

TEST_F(GameSceneTest, OpensTheLevelTheCounterPointsToWithItsLabels) {
  ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
  Open(2);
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

TEST_F(GameSceneTest, ACounterPastTheLastLevelOpensTheLastOne) {
  ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
  Open(40);
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
}

TEST_F(GameSceneTest, ARefusedLevelIsPassedOverAndPlayGoesOn) {
  ShipLevels(Line(kOverlapping, kHints1) + Line(kLevel2, kHints2));
  Open(1);
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
  size_t refusals = 0;
  for (const std::string& line : log.Texts(eng::LogLevel::Error)) refusals += line.find("refused") != std::string::npos;
  EXPECT_EQ(refusals, 1u);
}

TEST_F(GameSceneTest, DraggingWinsTheLevelAndTheNextButtonStartsTheFollowingOne) {
  ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
  Open(1);
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(Block(1)->GetIntPositionY(), 0);
  EXPECT_EQ(Text(game->moveText), "1");

  DragCells({1, 3}, {3.6f, 3});
  EXPECT_TRUE(PlayingManager::instance->isWinGame);
  EXPECT_FALSE(PlayingManager::instance->arrowImage->activeSelf());
  StepSeconds(1.05);
  ASSERT_TRUE(Popups().IsShowing("win"));
  EXPECT_EQ(engine.Find("WinStars")->GetComponent<eng::Text>()->text, "\u2605\u2605\u2605");
  // The winning drag is the second move.
  EXPECT_EQ(engine.Find("WinMoves")->GetComponent<eng::Text>()->text, "Moves 2    Best 2");
  // The win raised the level counter on the backend.
  EXPECT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 1u);

  Tap("NextButton");
  EXPECT_FALSE(Popups().IsShowing("win"));
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
  EXPECT_EQ(Text(game->levelText), "2");
  EXPECT_EQ(Text(game->moveText), "0");
  EXPECT_TRUE(PlayingManager::instance->arrowImage->activeSelf());
}

TEST_F(GameSceneTest, TheButtonsUndoReplayAndHintThroughThePlayController) {
  ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
  Open(1);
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
  EXPECT_TRUE(PlayingManager::instance->isHint);
  ASSERT_NE(PlayingManager::instance->shadowBlock, nullptr);
  EXPECT_EQ(PlayingManager::instance->shadowBlock->gameObject()->Position(), (eng::Vec3{4, 0, 0}));
}

TEST_F(GameSceneTest, AnOpenPopupShieldsTheButtonsUnderIt) {
  ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
  Open(1);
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
  Open(1);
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

TEST_F(GameSceneTest, WithoutLevelsTheSceneStillRuns) {
  ShipLevels("");
  SetBalances(1);
  ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
  StepFrames(30);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_EQ(GameManager::instance->CurrentLevel, nullptr);
  EXPECT_TRUE(log.Contains("FirstLevelFlow: game mode 0 has no levels to play."));
}

}  // namespace
}  // namespace exitrow::testing
