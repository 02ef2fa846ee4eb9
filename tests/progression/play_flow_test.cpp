/*
 * Follows a level from its start through moves, win and star claim to the next level, and checks
 * the labels, popups, counters and backend changes on the way. CurrentLevel drives the flow: a
 * test points it into AllLevels, PlayGame begins the attempt, UpdateMove counts, and WinGame rates
 * the result and updates the best move and the mode's counter. NextLevel and SkipLevel choose
 * another level, passing over those that cannot be played, and begin its attempt themselves.
 * Backend changes stay pending until a test answers them, so local effects can be checked first.
 * The last tests cover the connectivity popup and the version notice.
 */
#include <gtest/gtest.h>

#include <any>

#include "core/playing_manager.h"
#include "progression_fixture.h"

namespace exitrow::testing {
namespace {

using PlayFlowTest = ProgressionTest;

// Plays `level` of mode `mode` to a win in `moves` moves.
void WinIn(GameManager& game, int mode, int stage, int moves) {
  // Stages count from 1 and the vector from 0.
  game.CurrentLevel = &game.AllLevels[mode][static_cast<size_t>(stage - 1)];
  // Has to come before the moves, because it sets the move count back to 0.
  game.PlayGame();
  for (int i = 0; i < moves; ++i) game.UpdateMove();
  game.WinGame();
}

TEST_F(PlayFlowTest, PlayGameSetsTheLabelsForANewAttempt) {
  BuildGame({Mode("Easy", 3), Mode("Hard", 4, 12)});
  GameManager::GAME_MODE = "Easy";
  game->CurrentLevel = &game->AllLevels[1][1];
  game->move = 9;
  game->PlayGame();
  // The label takes the number that runs across modes: 3 levels of Easy plus stage 2 of Hard gives
  // 5.
  EXPECT_EQ(levelText->text, "5");
  // The pack name comes from the static GAME_MODE, not from the level, which belongs to Hard.
  EXPECT_EQ(packText->text, "Easy");
  EXPECT_EQ(moveText->text, "0");
  EXPECT_EQ(game->move, 0);
  // Dashes take the place of the best move until the level has been won once; 12 is the solution
  // length given to Mode.
  EXPECT_EQ(bestMoveText->text, "--/12");

  game->UpdateMove();
  game->UpdateMove();
  EXPECT_EQ(moveText->text, "2");
  EXPECT_EQ(game->move, 2);
}

TEST_F(PlayFlowTest, BestMovesAreKeptAcrossAttemptsAndOnlyImprove) {
  BuildGame({Mode("Easy", 3, 12)});
  WinIn(*game, 0, 2, 20);
  EXPECT_EQ(platform.store.GetInt("Move_0_2"), 20);
  // The label is filled when an attempt starts, so a new one is begun to see the stored best.
  game->PlayGame();
  EXPECT_EQ(bestMoveText->text, "20/12");

  // SaveBestMove writes what it is given, so WinGame itself has to compare 25 with 20 and leave
  // the store alone.
  WinIn(*game, 0, 2, 25);
  EXPECT_EQ(game->bestMove, 20);
  EXPECT_EQ(platform.store.GetInt("Move_0_2"), 20);
  game->PlayGame();
  EXPECT_EQ(bestMoveText->text, "20/12");

  WinIn(*game, 0, 2, 14);
  game->PlayGame();
  EXPECT_EQ(bestMoveText->text, "14/12");
}

TEST_F(PlayFlowTest, StarRatingAgainstTheSolutionLength) {
  BuildGame({Mode("Easy", 1, 12)});
  game->CurrentLevel = &game->AllLevels[0][0];
  game->PlayGame();
  // The rating depends on the moves beyond the solution length of 12: one extra still earns 3
  // stars, two and four extra earn 2, five or more tried here earn 1. Fewer moves than the
  // solution also give 3.
  const std::vector<std::pair<int, int>> cases = {{0, 3}, {12, 3}, {13, 3}, {14, 2}, {16, 2}, {17, 1}, {40, 1}};
  for (const auto& [moves, stars] : cases) {
    game->move = moves;
    EXPECT_EQ(game->CaculatorStarLevel(), stars) << moves << " moves";
  }
}

TEST_F(PlayFlowTest, WinShowsThePopupWithRatingMovesAndBest) {
  BuildGame({Mode("Easy", 3, 2)});
  WinIn(*game, 0, 1, 5);
  ASSERT_TRUE(popups->IsShowing("win"));
  // Five moves against a solution of 2 is three extra, hence 2 stars. The best shown is already
  // this win's 5, so it is updated before the popup is filled.
  EXPECT_EQ(win->myStars, 2);
  EXPECT_EQ(win->moveText->text, "move:5");
  EXPECT_EQ(win->bestMoveText->text, "best:5");
}

TEST_F(PlayFlowTest, WinningTheCurrentLevelRaisesTheCounterOnce) {
  Account().CurrencyData = {{"LV", 5}, {"DM", 0}};
  Build([&] { Add<MainManager>("MainManager"); });
  BuildGame({Mode("Easy", 40)});
  game->SelectedGameMode(0);

  WinIn(*game, 0, 5, 3);
  // Stage 5 equals the counter of 5, which makes it the current level, so one step is sent.
  EXPECT_EQ(PendingAdds("LV"), std::vector<int>{1});
  EXPECT_EQ(game->CurrentGameMode->currentLevel, 6);  // at once, before the backend answers
  EXPECT_EQ(platform.store.GetInt("Mode_0"), 6);
  const auto& events = platform.attribution.Events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "level_5_completed_plumvesk";
  })) << "attribution milestone for level 5";

  AnswerCurrency(5);
  // The local counter was raised before the answer came. The answer brings the account to 6 and
  // must not add a second step locally, which would give 7.
  EXPECT_EQ(Account().CurrencyData["LV"], 6);
  EXPECT_EQ(game->CurrentGameMode->currentLevel, 6);

  // An already finished level moves nothing.
  log.Clear();
  // Stage 3 lies below the counter of 6, so nothing is sent and nothing is logged for it. The log
  // was cleared so that earlier lines cannot match.
  WinIn(*game, 0, 3, 3);
  EXPECT_TRUE(PendingAdds("LV").empty());
  EXPECT_EQ(game->CurrentGameMode->currentLevel, 6);
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("level 3"), std::string::npos) << line;
}

TEST_F(PlayFlowTest, WinningTheLastLevelNeverLowersTheCounter) {
  Account().CurrencyData = {{"LV", 40}, {"DM", 0}};
  BuildGame({Mode("Easy", 40)});
  WinIn(*game, 0, 40, 3);
  EXPECT_EQ(PendingAdds("LV"), std::vector<int>{1});
  // A win raises the counter to at most one less than the number of levels, here 39. That is below
  // the 40 already reached, so the counter stays, although the change is still sent to the
  // backend.
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 40);
  EXPECT_EQ(platform.store.GetInt("Mode_0"), 40) << "the device's record, unchanged";

  // Below the counter it is raised to one less than the count, not to the count.
  game->gameModeInfors[0].currentLevel = 12;
  WinIn(*game, 0, 40, 3);
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 39);
}

TEST_F(PlayFlowTest, ClaimedStarsCountTheImprovementOnly) {
  Account().CurrencyData = {{"LV", 1}, {"DM", 4}};
  BuildGame({Mode("Easy", 3), Mode("Hard", 3)});
  // Stored after the game was built: the earlier rating is read when the stars are claimed.
  platform.store.SetInt("Star_1_2", 1);
  game->CurrentLevel = &game->AllLevels[1][1];

  // 3 claimed over 1 stored is a gain of 2: the mode goes from 4 to 6, and the total from 8, two
  // modes at 4 each, to 10.
  game->StarClaimed(3);
  EXPECT_EQ(game->gameModeInfors[1].totalStarInMode, 6);
  EXPECT_EQ(game->totalStarEarnAllMode, 10);
  EXPECT_EQ(platform.store.GetInt("TotalStar_1"), 6);
  EXPECT_EQ(platform.store.GetInt("Star_1_2"), 3);

  // A lower claim must add 0. If the gain of the first claim were kept, the totals would grow by 2
  // again.
  game->StarClaimed(2);
  EXPECT_EQ(game->gameModeInfors[1].totalStarInMode, 6);
  EXPECT_EQ(game->totalStarEarnAllMode, 10);
  EXPECT_EQ(platform.store.GetInt("Star_1_2"), 3);
}

// One move from a level to the one expected after it. Stages count from 1, and a skip of 0 picks
// NextLevel. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct MoveOnCase {
  const char* name;
  std::vector<int> modeSizes;
  int fromMode;
  int fromStage;
  int skip;  // 0: NextLevel
  int toMode;
  int toStage;
};

class MoveOnTest : public ProgressionTest, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(MoveOnTest, StartsTheRightLevel) {
  const MoveOnCase& c = GetParam();
  std::vector<GameModeInfor> modes;
  for (int size : c.modeSizes) modes.push_back(Mode("M", size));
  BuildGame(std::move(modes));
  GameManager::GAME_MODE = "Easy";
  game->SelectedGameMode(0);
  game->CurrentLevel = &game->AllLevels[c.fromMode][static_cast<size_t>(c.fromStage - 1)];
  game->move = 7;

  if (c.skip == 0) {
    game->NextLevel();
    EXPECT_TRUE(PendingAdds("LV").empty());
  } else {
    game->SkipLevel(c.skip);
    // The full skip is sent even when the move overshoots the mode: the case from 350 in 400
    // levels still sends 100.
    EXPECT_EQ(PendingAdds("LV"), std::vector<int>{c.skip});
    // The logged target is an index from 0: stage 10 with a skip of 100 logs 109, which is stage
    // 110.
    EXPECT_TRUE(log.Contains("Current : " + std::to_string(c.fromStage) +
                             " NextLevel : " + std::to_string(c.skip + c.fromStage - 1)));
  }
  ASSERT_NE(game->CurrentLevel, nullptr);
  EXPECT_EQ(game->CurrentLevel->gameMode, c.toMode);
  EXPECT_EQ(game->CurrentLevel->levelStage, c.toStage);
  // The level is parsed and its attempt begun; the selected mode stays.
  EXPECT_FALSE(game->CurrentLevel->levelData.blockInfors.empty());
  EXPECT_FALSE(game->CurrentLevel->hintContainer.hints.empty());
  EXPECT_EQ(game->move, 0);
  EXPECT_EQ(levelText->text, std::to_string(game->CurrentLevel->levelShowStage));
  EXPECT_EQ(packText->text, "Easy");
  // Moving into another mode changes CurrentLevel but not the selection, so the two can name
  // different modes.
  EXPECT_EQ(game->levelGameMode, 0);
}

// After the last level comes the first of the next mode that has any, and after the last mode the
// search returns to mode 0. A skip past the end does not carry its remainder over: 350 + 100
// passes 400 and lands on stage 1 of mode 1, not on stage 50.
INSTANTIATE_TEST_SUITE_P(Cases, MoveOnTest,
                         ::testing::Values(MoveOnCase{"NextWithinMode", {40}, 0, 3, 0, 0, 4},
                                           MoveOnCase{"NextFromLastModeWraps", {40}, 0, 40, 0, 0, 1},
                                           MoveOnCase{"NextIntoFollowingMode", {40, 40}, 0, 40, 0, 1, 1},
                                           MoveOnCase{"NextFromLastOfTwoWraps", {40, 40}, 1, 40, 0, 0, 1},
                                           MoveOnCase{"NextPassesAnEmptyMode", {2, 0, 3}, 0, 2, 0, 2, 1},
                                           MoveOnCase{"SkipWithinMode", {400, 5}, 0, 10, 100, 0, 110},
                                           MoveOnCase{"SkipPastTheEndDropsTheOvershoot", {400, 5}, 0, 350, 100, 1, 1},
                                           MoveOnCase{"SkipOneIsTheNextLevel", {10}, 0, 4, 1, 0, 5}),
                         [](const ::testing::TestParamInfo<MoveOnCase>& param) { return param.param.name; });

TEST_F(PlayFlowTest, RefusedLevelsArePassedOver) {
  ExpectErrorLog("Level text of game mode 0 level 2 is malformed");
  GameModeInfor mode = Mode("Easy", 4);
  mode.datas[1] = "{not json";
  BuildGame({mode});
  game->CurrentLevel = &game->AllLevels[0][0];

  game->NextLevel();
  ASSERT_NE(game->CurrentLevel, nullptr);
  EXPECT_EQ(game->CurrentLevel->levelStage, 3);
}

TEST_F(PlayFlowTest, ALevelTheBoardCannotHoldIsRefusedOnceAndSkipped) {
  ExpectErrorLog("Level 2 of game mode 0 is refused");
  // Two blocks on the same cells: valid JSON, not a board.
  const std::string overlapping =
      R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
      R"({"blockMain":false,"x":1,"y":2,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
  GameModeInfor mode = Mode("Easy", 3);
  mode.datas[1] = overlapping;
  BuildGame({mode});

  // The second round meets the same level again. It has to be passed over as before, but without
  // another message.
  for (int round = 0; round < 2; ++round) {
    game->CurrentLevel = &game->AllLevels[0][0];
    game->NextLevel();
    ASSERT_NE(game->CurrentLevel, nullptr);
    EXPECT_EQ(game->CurrentLevel->levelStage, 3);
  }
  size_t refusals = 0;
  for (const std::string& line : log.Texts()) {
    // rfind with position 0 matches at the start of the line and nowhere else.
    if (line.rfind("Level 2 of game mode 0 is refused: ", 0) == 0) ++refusals;
  }
  EXPECT_EQ(refusals, 1U);
}

TEST_F(PlayFlowTest, MovingOnHasThePlayControllerLayTheBoardOut) {
  // This board has no block templates: only the flow around the build is checked here.
  ExpectErrorLog("block template 4 is not set");
  ExpectErrorLog("no block template for entry 0 of level 3");
  BuildGame({Mode("Easy", 5)});
  PlayingManager* board = nullptr;
  eng::GameObject* arrow = nullptr;
  Build([&] {
    board = Add<PlayingManager>("PlayingManager");
    arrow = Create("Arrow");
    board->settings.arrowImage = arrow;
  });
  StepFrame();
  // The arrow is hidden, the board paused and a box put in the grid so that each step of the build
  // leaves a visible change.
  arrow->SetActive(false);
  board->OnEventPause(true);
  eng::GameObject* box = Create("Box");
  board->gridInGame[3].grids[2] = box;

  game->CurrentLevel = &game->AllLevels[0][0];
  // From stage 1 a skip of 2 leads to stage 3, the level named in the expected error.
  game->SkipLevel(2);
  EXPECT_EQ(board->gridInGame[3].grids[2], nullptr);  // cleared before anything else
  EXPECT_FALSE(board->IsPause());                     // the build has been asked for
  // 0.05 s is still short of the 0.06 s delay; the next 0.02 s brings it to 0.07 s and past it.
  StepSeconds(0.05);
  EXPECT_FALSE(arrow->activeSelf());
  StepSeconds(0.02);
  EXPECT_TRUE(arrow->activeSelf());  // the build's reset ran 0.06 s later
}

TEST_F(PlayFlowTest, NoPlayableLevelKeepsTheCurrentOne) {
  ExpectErrorLog("is malformed");
  ExpectErrorLog("no level of any game mode can be played");
  GameModeInfor mode = Mode("Easy", 2);
  // With both texts malformed the search finds nothing. As it wraps around the modes, it must stop
  // after a full round, and CurrentLevel must keep its old value rather than a refused level.
  mode.datas.assign(2, "{not json");
  BuildGame({mode});
  Level* current = &game->AllLevels[0][0];
  game->CurrentLevel = current;
  game->NextLevel();
  EXPECT_EQ(game->CurrentLevel, current);
  EXPECT_TRUE(log.Contains("GameManager: no level of any game mode can be played."));
}

TEST_F(PlayFlowTest, WithoutACurrentLevelTheFlowDoesNothing) {
  BuildGame({Mode("Easy", 2)});
  game->PlayGame();
  game->WinGame();
  game->NextLevel();
  game->SkipLevel(3);
  game->StarClaimed(3);
  EXPECT_EQ(game->CurrentLevel, nullptr);
  // Not even SkipLevel or StarClaimed may send a change when there is no level to credit it to.
  EXPECT_EQ(platform.backend.Pending(), 0U);
  EXPECT_FALSE(popups->IsShowing("win"));
}

TEST_F(PlayFlowTest, TheNoInternetPopupFollowsTheConnectivityChecks) {
  BuildGame({Mode("Easy", 1)});
  MainManager::OnInternetLoaded.Invoke(platform::ConnectionResult::NetworkCardDisabled);
  EXPECT_TRUE(popups->IsShowing("nointernet"));
  EXPECT_TRUE(log.Contains("NetworkLoaded"));
  // A second kind of failure while the popup is open leaves it open; a working connection closes
  // it.
  MainManager::OnInternetLoaded.Invoke(platform::ConnectionResult::WebsiteUnreachable);
  EXPECT_TRUE(popups->IsShowing("nointernet"));
  MainManager::OnInternetLoaded.Invoke(platform::ConnectionResult::Working);
  EXPECT_FALSE(popups->IsShowing("nointernet"));

  // Disabled, it no longer listens.
  game->SetEnabled(false);
  // The event is static and outlives the game object, so a handler left on it would still be
  // called after the object is disabled or gone.
  MainManager::OnInternetLoaded.Invoke(platform::ConnectionResult::NetworkCardDisabled);
  EXPECT_FALSE(popups->IsShowing("nointernet"));
}

class VersionCheckTest : public ProgressionTest {
 protected:
  // LoadTitleData makes the request that Release then answers, so their order matters.
  void AnnounceVersion(const std::string& version) {
    Account().LoadTitleData();
    platform::GetTitleDataResult result;
    result.Data["Version"] = version;
    platform.backend.Release("GetTitleData", result);
  }
};

TEST_F(VersionCheckTest, ANewerAppShowsTheUpdateNoticeAtTheFirstActivation) {
  Build([&] { Add<MainManager>("MainManager"); });
  platform.app.SetVersion("1.0.0");
  // Announced before the game is built, so the newer version is already known when the first frame
  // activates the game.
  AnnounceVersion("1.2.0");
  BuildGame({Mode("Easy", 1)});
  EXPECT_FALSE(popups->IsShowing("alert"));  // not before the first frame
  StepFrame();
  ASSERT_TRUE(popups->IsShowing("alert"));
  EXPECT_FALSE(message->isStage);
  EXPECT_EQ(message->textLabel, nullptr);
}

TEST_F(VersionCheckTest, TheSameVersionShowsNothing) {
  Build([&] { Add<MainManager>("MainManager"); });
  platform.app.SetVersion("1.2.0");
  // The announced version equals the app's own, so the first frame finds nothing to report.
  AnnounceVersion("1.2.0");
  BuildGame({Mode("Easy", 1)});
  StepFrame();
  EXPECT_FALSE(popups->IsShowing("alert"));
}

}  // namespace
}  // namespace exitrow::testing
