// The game's facade over the real client and the title server, as the desktop game runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "client_fixture.h"
#include "platform/headless/headless_platform.h"

namespace exitrow {
namespace {

// Runs the facade against a live server with both logins made directly on the client, so the
// account calls work on a session that already exists. MainManager's events are static and outlive
// a test, which is why both SetUp and TearDown reset them.
class PlayFabOverServerTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    MainManager::ResetEvents();
    main = Add<MainManager>("MainManager");
    client = &NewClient();
    account.SetClient(client);
  }
  void TearDown() override {
    // Listeners added by a test capture its locals by reference, so they must be gone before
    // anything can raise an event again.
    MainManager::ResetEvents();
    ClientTest::TearDown();
  }

  // MainManager starts its connectivity checks; they stay unanswered here.
  platform::headless::HeadlessPlatform facilities;
  // Over the real client rather than the headless one of the facilities.
  PlayFabManager account;
  // Declared after the account, so it is destroyed before the account it was given.
  ScopedAccount accountInstalled{account};
  MainManager* main = nullptr;
  platform::real::CurlBackendClient* client = nullptr;
};

TEST_F(PlayFabOverServerTest, StartUpLoadsTitleDataAndBalancesFromTheShippedTitle) {
  ASSERT_TRUE(Login(*client, "desk-device").result.has_value());
  const auto again = Login(*client, "desk-device");
  ASSERT_TRUE(again.result.has_value());
  main->playerCountryCode = *again.result->InfoResultPayload->PlayerProfile->Locations.at(0).CountryCode;

  int share = 0;
  // Both loads report into one sum. The wait needs exactly 90, so a missing or doubled report
  // would not satisfy it.
  MainManager::OnDataLoaded.AddListener([&](int loaded) { share += loaded; });
  Account().LoadTitleData();
  Account().LoadCurrency();
  StepUntil([&] { return share == 90; });

  EXPECT_TRUE(Account().IsTitleDataLoaded);
  EXPECT_EQ(main->playerTier, PlayerCountryTier::Tier1);
  ASSERT_TRUE(main->currentBlockers.has_value());
  EXPECT_FALSE(main->currentBlockers->empty());
  ASSERT_TRUE(main->currentAchievements.has_value());
  EXPECT_EQ(main->currentAchievements->size(), 3u);
  EXPECT_TRUE(Account().rootData.level_block.has_value());
  EXPECT_EQ(Account().GetCurrency("LV"), Title().FindCurrency("LV")->initialDeposit);
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(eng::LogLevel::Warning).empty());
}

TEST_F(PlayFabOverServerTest, ManyChangesInARowLeaveTheTableAtTheLastBalance) {
  ASSERT_TRUE(Login(*client, "eager-device").result.has_value());
  int updates = 0;
  Account().OnCurrencyUpdate.AddListener([&] { ++updates; });
  Account().LoadCurrency();
  // The load raises the first update; reading the balance earlier would not give the server's
  // starting value.
  StepUntil([&] { return updates == 1; });
  const int start = Account().GetCurrency("HT");

  constexpr int kChanges = 100;
  for (int i = 0; i < kChanges; ++i) {
    // Indexes 3, 7, 11 and so on subtract: 25 of the 100 changes, against 75 additions. The net is
    // +50, which is kChanges / 2.
    if (i % 4 == 3) {
      Account().SubCurrency("HT", 1);
    } else {
      Account().AddCurrency("HT", 1);
    }
  }
  StepUntil([&] { return updates == 1 + kChanges; });
  EXPECT_EQ(Account().GetCurrency("HT"), start + kChanges / 2);
}

}  // namespace
}  // namespace exitrow
