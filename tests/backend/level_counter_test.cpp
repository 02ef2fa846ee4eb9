/*
 * Checks how an answered "LV" balance becomes the current level of the selected game mode, which
 * controller hears of it, and which logins give a country. The counter tests send a currency
 * request, release a prepared answer and step one frame, because the fixture queues answers for
 * the main thread. The country tests need no scene and call MainManager directly.
 */
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "core/playing_manager.h"
#include "progression/game_manager.h"

namespace exitrow {
namespace {

class LevelCounterTest : public BackendFixture {
 protected:
  LevelCounterTest() {
    game = Add<GameManager>("GameManager");
    // CurrentGameMode points into this list, so the resize comes first: growing it later could
    // move the elements away from under the pointer.
    game->gameModeInfors.resize(2);
    game->CurrentGameMode = &game->gameModeInfors[0];
  }
  static platform::ModifyUserVirtualCurrencyResult Balance(int balance) {
    platform::ModifyUserVirtualCurrencyResult result;
    result.VirtualCurrency = "LV";
    result.Balance = balance;
    return result;
  }
  GameManager* game = nullptr;
};

// The request leaves while mode 0 is selected, but the selection is read when the answer is
// handled: the 8 lands in mode 1 and mode 0 keeps its 0.
TEST_F(LevelCounterTest, AnAddAnswerForLVSetsTheModeSelectedWhenItArrives) {
  Account().AddCurrency("LV", 1);
  game->CurrentGameMode = &game->gameModeInfors[1];
  platform.backend.Release("AddUserVirtualCurrency", Balance(8));
  StepFrame();
  EXPECT_EQ(game->gameModeInfors[1].currentLevel, 8);
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 0);
  EXPECT_EQ(Account().CurrencyData.at("LV"), 8);
}

TEST_F(LevelCounterTest, SubtractAnswersAndOtherCodesLeaveTheModeAlone) {
  game->gameModeInfors[0].currentLevel = 5;
  Account().SubCurrency("LV", 1);
  Account().AddCurrency("DM", 1);
  platform.backend.Release("SubtractUserVirtualCurrency", Balance(4));
  // This answer names "LV" although the request was for "DM". The code of the request decides, so
  // LV stays at the 4 of the subtraction and the mode at 5.
  platform.backend.Release("AddUserVirtualCurrency", Balance(9));
  StepFrame();
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 5);
  EXPECT_EQ(Account().CurrencyData.at("LV"), 4);
}

// With no mode to write to, the answer must still reach the currency table.
TEST_F(LevelCounterTest, WithoutASelectedModeOnlyTheTableChanges) {
  game->CurrentGameMode = nullptr;
  Account().AddCurrency("LV", 1);
  platform.backend.Release("AddUserVirtualCurrency", Balance(3));
  StepFrame();
  EXPECT_EQ(Account().CurrencyData.at("LV"), 3);
}

// The counter and the play report to the current controller only, and to none once it is gone.
TEST_F(LevelCounterTest, OnlyTheCurrentControllerHearsTheCounterAndThePlay) {
  // The manager added last takes over from the fixture's one, so the 7 goes to it alone.
  GameManager* newer = Add<GameManager>("NewerGameManager");
  newer->gameModeInfors.resize(1);
  newer->CurrentGameMode = &newer->gameModeInfors[0];
  Level level;
  newer->CurrentLevel = &level;
  Account().AddCurrency("LV", 1);
  platform.backend.Release("AddUserVirtualCurrency", Balance(7));
  StepFrame();
  EXPECT_EQ(newer->gameModeInfors[0].currentLevel, 7);
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, 0);
  EXPECT_EQ(PlayingManager::levelSource(), &level);

  // Destroying the current controller does not hand its role back to the older one: the level
  // source is empty and a move is counted by nobody.
  engine.DestroyImmediate(newer->gameObject());
  EXPECT_FALSE(PlayingManager::levelSource);
  PlayingManager::OnMove.Invoke();
  EXPECT_EQ(game->move, 0);
}

// --- The country of a login ---------------------------------------------------------------------

TEST(CountryFromLogin, OnlyAFirstLocationWithATwoLetterCodeCounts) {
  auto withLocations = [](std::vector<platform::LocationModel> locations) {
    platform::LoginResult result;
    result.InfoResultPayload.emplace();
    result.InfoResultPayload->PlayerProfile = platform::PlayerProfileModel{"P", std::nullopt, std::move(locations)};
    return result;
  };
  platform::LoginResult noPayload;
  platform::LoginResult noProfile;
  noProfile.InfoResultPayload.emplace();
  EXPECT_EQ(MainManager::CountryFromLogin(noPayload), std::nullopt);
  EXPECT_EQ(MainManager::CountryFromLogin(noProfile), std::nullopt);
  EXPECT_EQ(MainManager::CountryFromLogin(withLocations({})), std::nullopt);
  // The first location has no country, and the DE behind it is not consulted.
  EXPECT_EQ(MainManager::CountryFromLogin(withLocations({{std::nullopt, "EU", {}}, {"DE", {}, {}}})), std::nullopt);
  EXPECT_EQ(MainManager::CountryFromLogin(withLocations({{"Unknown", {}, {}}})), std::nullopt);
  // Two letters are not enough: lower case is refused, not converted.
  EXPECT_EQ(MainManager::CountryFromLogin(withLocations({{"us", {}, {}}})), std::nullopt);
  EXPECT_EQ(MainManager::CountryFromLogin(withLocations({{"BR", {}, {}}, {"US", {}, {}}})), "BR");
}

}  // namespace
}  // namespace exitrow
