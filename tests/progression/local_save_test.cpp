/*
 * Checks what is kept on the device: stars and best moves per level, the DataInGame record, and
 * when the store is written out. LocalSaveTest works on bare Level and DataInGame values and
 * compares them with the keys in platform.store. StoreSaveTest builds a game and counts saves,
 * because a write merely marks the store as unsaved until a win, a frame's end, a pause or the
 * scene's teardown saves it. The last tests set the device's mirrors against the backend balances,
 * which decide the counters.
 */
#include <gtest/gtest.h>

#include "progression/data_in_game.h"
#include "progression_fixture.h"

namespace exitrow::testing {
namespace {

// Level and DataInGame take no store argument yet read and write platform.store, so the platform
// has to exist before they are used. As a member it is new for each test, and no key leaks from
// one to the next.
class LocalSaveTest : public ::testing::Test {
 protected:
  platform::headless::HeadlessPlatform platform;
};

// Sets just the two fields that make up the keys: mode 0, stage 4 gives "Star_0_4".
Level LevelAt(int mode, int stage) {
  Level level;
  level.gameMode = mode;
  level.levelStage = stage;
  return level;
}

TEST_F(LocalSaveTest, ALevelNeverWonReadsZero) {
  const Level level = LevelAt(0, 1);
  EXPECT_EQ(level.GetStar(), 0);
  EXPECT_EQ(level.LoadBestMove(), 0);
}

TEST_F(LocalSaveTest, StarsOnlyEverImprove) {
  struct Case {
    int stored;  // 0: nothing stored
    int earned;
    int written;
    int added;
    int star;
  };
  // Second row: 1 is stored and 3 earned, so 3 is written, 3 - 1 = 2 is added and star becomes 3.
  // First row: 2 does not beat 3, so the store keeps 3, 0 is added and star is left alone.
  const Case cases[] = {{3, 2, 3, 0, 9}, {1, 3, 3, 2, 3}, {0, 2, 2, 2, 2}, {2, 2, 2, 0, 9}, {0, 0, 0, 0, 9}};
  for (const Case& c : cases) {
    platform.store.DeleteKey("Star_0_4");
    if (c.stored != 0) platform.store.SetInt("Star_0_4", c.stored);
    Level level = LevelAt(0, 4);
    // 9 and 5 are values no case produces. A 9 afterwards shows that star was not touched, while
    // the 5 must be overwritten each time, even by 0, or an old gain would be counted again.
    level.star = 9;
    level.valueAddTotalStar = 5;
    level.SaveStar(c.earned);
    EXPECT_EQ(platform.store.GetInt("Star_0_4"), c.written) << c.stored << " then " << c.earned;
    EXPECT_EQ(level.valueAddTotalStar, c.added) << c.stored << " then " << c.earned;
    EXPECT_EQ(level.star, c.star) << c.stored << " then " << c.earned;
    EXPECT_EQ(level.GetStar(), c.written);
  }
  // Relies on {0, 0} being the last case: earning nothing must not create the key. GetInt reads 0
  // either way, so HasKey is what tells the difference.
  EXPECT_FALSE(platform.store.HasKey("Star_0_4"));
}

TEST_F(LocalSaveTest, TheModeIsPartOfEveryLevelKey) {
  Level a = LevelAt(1, 7);
  Level b = LevelAt(0, 7);
  a.SaveStar(2);
  a.SaveBestMove(11);
  b.SaveBestMove(30);
  EXPECT_EQ(platform.store.GetInt("Star_1_7"), 2);
  EXPECT_EQ(platform.store.GetInt("Move_1_7"), 11);
  EXPECT_EQ(platform.store.GetInt("Move_0_7"), 30);
  EXPECT_EQ(b.GetStar(), 0);
  EXPECT_EQ(a.LoadBestMove(), 11);
  // The best move is written as given; the caller decides it is better.
  a.SaveBestMove(40);
  EXPECT_EQ(a.LoadBestMove(), 40);
}

TEST_F(LocalSaveTest, DataInGameDefaultsAndMissingMembers) {
  const DataInGame defaults = DataInGame::Load();
  EXPECT_EQ(defaults, DataInGame::SetValueDefault());
  EXPECT_EQ(defaults.goldInGame, 100);
  EXPECT_EQ(defaults.sound, 1);
  EXPECT_EQ(defaults.music, 1);
  EXPECT_EQ(defaults.starInGame + defaults.currentBeginnerLevel + defaults.currentMasterLevel, 0);

  platform.store.SetString("DataInGame", "");
  EXPECT_EQ(DataInGame::Load(), DataInGame::SetValueDefault());

  platform.store.SetString("DataInGame", R"({"sound":1})");
  const DataInGame partial = DataInGame::Load();
  EXPECT_EQ(partial.sound, 1);
  // A record that parses is not merged with the defaults: the absent gold reads 0, not 100.
  EXPECT_EQ(partial.goldInGame, 0);
  EXPECT_EQ(partial.music, 0);
}

TEST_F(LocalSaveTest, DataInGameRoundTripsInFieldOrder) {
  DataInGame data = DataInGame::SetValueDefault();
  data.starInGame = 4;
  data.currentExpertLevel = 12;
  DataInGame::SaveData(data);
  // The whole text is compared, so the order of the fields and the writing of zero values are both
  // fixed here.
  EXPECT_EQ(platform.store.GetString("DataInGame"),
            R"({"starInGame":4,"goldInGame":100,"sound":1,"music":1,"currentBeginnerLevel":0,)"
            R"("currentMediumLevel":0,"currentAdvanceLevel":0,"currentExpertLevel":12,"currentMasterLevel":0})");
  EXPECT_EQ(DataInGame::Load(), data);
}

TEST_F(LocalSaveTest, AnUnreadableRecordGivesTheDefaultsAndStaysStored) {
  eng::LogCapture log;
  platform.store.SetString("DataInGame", "{\"sound\":");
  EXPECT_EQ(DataInGame::Load(), DataInGame::SetValueDefault());
  EXPECT_EQ(platform.store.GetString("DataInGame"), "{\"sound\":");
  EXPECT_EQ(log.Count("The saved \"DataInGame\" record is not a JSON object; using the defaults."), 1U);

  // A NUL byte does not end the record: what follows it makes the whole unreadable.
  const std::string tailed = std::string(R"({"goldInGame":5000})") + std::string(1, '\0') + "garbage";
  // A reader that stopped at the NUL would see a valid record with 5000 gold.
  platform.store.SetString("DataInGame", tailed);
  EXPECT_EQ(DataInGame::Load(), DataInGame::SetValueDefault());
  EXPECT_EQ(platform.store.GetString("DataInGame"), tailed);

  // Wrong types read as 0 like missing members.
  platform.store.SetString("DataInGame", R"({"goldInGame":"lots","sound":1.5,"music":99999999999})");
  // A string, a fraction and a number too large for a 32-bit int each give 0, and none of them
  // spoils the rest of the record.
  const DataInGame odd = DataInGame::Load();
  EXPECT_EQ(odd.goldInGame, 0);
  EXPECT_EQ(odd.sound, 0);
  EXPECT_EQ(odd.music, 0);
}

// --- Saving the store.

using StoreSaveTest = ProgressionTest;

TEST_F(StoreSaveTest, SavesOnceAtTheEndOfEveryFrameThatWrote) {
  BuildGame({Mode("Easy", 3)});
  StepFrame();
  // Building and the first frame may save too, so counting starts after them.
  const int base = platform.store.SaveCount();

  StepFrame();
  EXPECT_EQ(platform.store.SaveCount(), base);

  game->CurrentLevel = &game->AllLevels[0][0];
  game->PlayGame();
  game->UpdateMove();
  game->WinGame();  // best moves and the mode mirror, saved before the change of "LV" is sent
  // WinGame has saved by itself, with no frame stepped in between.
  EXPECT_EQ(platform.store.SaveCount(), base + 1);
  EXPECT_FALSE(platform.store.HasUnsavedWrites());
  game->StarClaimed(3);  // stars and the star mirror
  EXPECT_TRUE(platform.store.HasUnsavedWrites());
  StepFrame();
  EXPECT_EQ(platform.store.SaveCount(), base + 2);
  EXPECT_FALSE(platform.store.HasUnsavedWrites());
  StepFrame();
  EXPECT_EQ(platform.store.SaveCount(), base + 2);
}

TEST_F(StoreSaveTest, SavesWhenTheAppIsPausedOrTheSceneGoes) {
  BuildGame({Mode("Easy", 3)});
  StepFrame();
  const int base = platform.store.SaveCount();
  game->AllLevels[0][0].SaveBestMove(5);
  // No frame runs here: the pause itself must save, since the app may not get another frame.
  engine.SetApplicationPaused(true);
  EXPECT_EQ(platform.store.SaveCount(), base + 1);

  game->AllLevels[0][1].SaveBestMove(6);
  // Called by hand so that the save made while the scene is torn down can still be counted inside
  // the test.
  SceneFixture::TearDown();
  EXPECT_EQ(platform.store.SaveCount(), base + 2);
}

// The device's record of the level reached is what a lost "LV" change is caught up from: a win in a
// run whose counter is still behind it never lowers it.
TEST_F(StoreSaveTest, TheRecordOfTheLevelReachedNeverGoesDown) {
  platform.store.SetInt("Mode_0", 10);
  Account().CurrencyData = {{"LV", 5}, {"DM", 0}};
  BuildGame({Mode("Easy", 40)});
  game->CurrentLevel = &game->AllLevels[0][4];
  game->PlayGame();
  game->UpdateMove();
  game->WinGame();
  // Winning stage 5 with the counter at 5 raises it to 6, but the stored 10 is higher and stays.
  // The 12 further down beats 10 and is written.
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 6);
  EXPECT_EQ(platform.store.GetInt("Mode_0"), 10);
  game->gameModeInfors[0].currentLevel = 12;
  game->gameModeInfors[0].SaveLevel();
  EXPECT_EQ(platform.store.GetInt("Mode_0"), 12);
}

TEST_F(StoreSaveTest, CountersComeFromTheBackendWhateverTheMirrorsHold) {
  platform.store.SetInt("Mode_0", 30);
  platform.store.SetInt("TotalStar_0", 90);
  Account().CurrencyData = {{"LV", 4}, {"DM", 2}};
  BuildGame({Mode("Easy", 40)});
  // The mirrors hold more, 30 and 90, and still lose to the balances of 4 and 2.
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 4);
  EXPECT_EQ(game->gameModeInfors[0].totalStarInMode, 2);
}

}  // namespace
}  // namespace exitrow::testing
