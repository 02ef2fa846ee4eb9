/*
 * Checks the account's currency table, player data and display name, and MainManager's update
 * check, against the headless backend. A test makes a call, may inspect the pending request, then
 * releases or fails it and steps one frame. Until that frame the answer sits in the main-thread
 * queue and the account still shows its old state. Local writes differ: player data and the
 * display name change at the call, while a currency waits for its answered balance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend_fixture.h"

namespace exitrow {
namespace {

using platform::headless::HeadlessBackendClient;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The balance is the new total and the change only the step that led to it; the tests expect the
// total to end up in the table.
platform::ModifyUserVirtualCurrencyResult Balance(const std::string& code, int balance, int change = 1) {
  platform::ModifyUserVirtualCurrencyResult result;
  result.VirtualCurrency = code;
  result.Balance = balance;
  result.BalanceChange = change;
  return result;
}

class CurrencyTest : public BackendFixture {
 protected:
  CurrencyTest() {
    Account().OnCurrencyUpdate.AddListener([this] { ++updates; });
  }
  // Goes through a real request and answer, so it also raises the events and replaces whatever the
  // table held.
  void LoadBalances(std::map<std::string, int> balances) {
    Account().LoadCurrency();
    platform.backend.Release("GetUserInventory", platform::GetUserInventoryResult{std::move(balances)});
    StepFrame();
  }
  // Counts the load's own update too, so tests that count later changes set it back to 0 after
  // LoadBalances.
  int updates = 0;
};

// XX is gone afterwards because the loaded table takes the place of the old one and is not merged
// into it.
TEST_F(CurrencyTest, LoadingReplacesTheTableAndRaisesBothEvents) {
  Account().CurrencyData = {{"XX", 5}};
  std::vector<int> shares;
  // The event belongs to the class and outlives the test; the fixture's ResetEvents drops this
  // listener, which refers to a local, before another test can raise it.
  MainManager::OnDataLoaded.AddListener([&](int share) { shares.push_back(share); });
  LoadBalances({{"DM", 12}, {"LV", 3}});

  EXPECT_EQ(Account().CurrencyData, (std::map<std::string, int>{{"DM", 12}, {"LV", 3}}));
  EXPECT_EQ(updates, 1);
  // A currency load reports a share of 60, a player data load one of 30.
  EXPECT_THAT(shares, ElementsAre(60));
  EXPECT_EQ(MainManager::Diamond(), 12);
}

// Unlike a failed player data load, this one leaves no log line, and it raises no share, so a
// listener cannot tell it from a load still under way.
TEST_F(CurrencyTest, AFailedLoadDoesNothingAtAll) {
  Account().CurrencyData = {{"DM", 1}};
  int shares = 0;
  MainManager::OnDataLoaded.AddListener([&](int) { ++shares; });
  Account().LoadCurrency();
  platform.backend.Fail("GetUserInventory", HeadlessBackendClient::Error("NotAuthenticated", 1074, 401, "x"));
  StepFrame();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(shares, 0);
  EXPECT_EQ(Account().CurrencyData.at("DM"), 1);
}

TEST_F(CurrencyTest, ChangesApplyTheAnsweredBalanceWhenItArrives) {
  LoadBalances({{"HT", 3}});
  updates = 0;
  log.Clear();
  Account().AddCurrency("HT", 1);
  Account().AddCurrency("HT", 1);
  const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(0);
  EXPECT_EQ(request.VirtualCurrency, "HT");
  EXPECT_EQ(request.Amount, 1);
  EXPECT_EQ(Account().GetCurrency("HT"), 3) << "the old value until the answer";

  // Both answers are released before a frame runs, so the balance still reads 3. The frame then
  // handles them in order, 4 and then 5, each with its own update and its own log line.
  platform.backend.Release("AddUserVirtualCurrency", Balance("HT", 4));
  platform.backend.Release("AddUserVirtualCurrency", Balance("HT", 5));
  EXPECT_EQ(Account().GetCurrency("HT"), 3);
  StepFrame();
  EXPECT_EQ(Account().GetCurrency("HT"), 5);
  EXPECT_EQ(updates, 2);
  EXPECT_THAT(Infos(), ElementsAre("4", "5"));

  Account().SubCurrency("SL", 1);
  // Index 0 again, since the two answered add requests are no longer pending.
  EXPECT_EQ(platform.backend.PendingRequest<platform::SubtractUserVirtualCurrencyRequest>(0).VirtualCurrency, "SL");
  // The code of the call counts, and a code the table lacked is added.
  platform.backend.Release("SubtractUserVirtualCurrency", Balance("??", -1, -1));
  StepFrame();
  EXPECT_EQ(Account().CurrencyData.at("SL"), -1);
  EXPECT_EQ(updates, 3);
}

TEST_F(CurrencyTest, AFailedChangeLogsTheMessageAndTouchesNothing) {
  LoadBalances({{"DM", 7}});
  updates = 0;
  log.Clear();
  Account().AddCurrency("DM", 3);
  platform.backend.Fail("AddUserVirtualCurrency", HeadlessBackendClient::Error("APINotEnabledForGameClientAccess", 1082,
                                                                               400, "Client add is off"));
  StepFrame();
  // A refused change is logged as information, with the bare message and no error line.
  EXPECT_THAT(Infos(), ElementsAre("Client add is off"));
  EXPECT_EQ(Account().GetCurrency("DM"), 7);
  EXPECT_EQ(updates, 0);
}

TEST_F(CurrencyTest, AMissingCodeReadsAsZeroWithAWarning) {
  EXPECT_EQ(Account().GetCurrency("DM"), 0);
  LoadBalances({{"DM", 2}});
  EXPECT_EQ(MainManager::Sheild(), 0);
  EXPECT_EQ(MainManager::Revive(), 0);
  const auto warnings = Warnings();
  // One warning for each read that found nothing: DM on the empty table, then Sheild and Revive
  // after a load that brought only DM. The middle one therefore names SD.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_THAT(warnings[1], HasSubstr("\"SD\""));
}

// --- Player data -------------------------------------------------------------------------------

class UserDataTest : public BackendFixture {
 protected:
  void AnswerLoad(std::map<std::string, std::string> values) {
    Account().LoadUserData();
    platform::GetUserDataResult result;
    for (auto& [key, value] : values) result.Data[key] = platform::UserDataRecord{value};
    platform.backend.Release("GetUserData", result);
    StepFrame();
  }
  // Looks through the pending requests without answering them, so an update shows up here until it
  // is released or failed. PendingNames and PendingRequest share the same index.
  std::vector<std::map<std::string, std::string>> SentUpdates() {
    std::vector<std::map<std::string, std::string>> sent;
    for (size_t i = 0; i < platform.backend.Pending(); ++i) {
      if (platform.backend.PendingNames()[i] == "UpdateUserData") {
        sent.push_back(platform.backend.PendingRequest<platform::UpdateUserDataRequest>(i).Data);
      }
    }
    return sent;
  }
};

TEST_F(UserDataTest, LoadRequestsTheFourKeys) {
  Account().LoadUserData();
  // ElementsAre holds the order of the keys as well as their names.
  EXPECT_THAT(*platform.backend.PendingRequest<platform::GetUserDataRequest>("GetUserData").Keys,
              ElementsAre("Level", "Starter", "Better", "SuperPro"));
}

// Level and Starter are enough to count as complete: Better and SuperPro are absent here, stay
// without a value, and still no defaults go out.
TEST_F(UserDataTest, CompleteDataIsKeptAndNothingIsSent) {
  std::vector<int> shares;
  MainManager::OnDataLoaded.AddListener([&](int share) { shares.push_back(share); });
  AnswerLoad({{"Level", "12"}, {"Starter", "1"}});
  EXPECT_THAT(Infos(), ElementsAre("GetUserData completed."));
  EXPECT_TRUE(Account().IsUserDataLoaded);
  EXPECT_EQ(Account().currentStage, 12);
  EXPECT_THAT(shares, ElementsAre(30));
  EXPECT_EQ(platform.backend.Pending(), 0u);
  EXPECT_EQ(Account().GetUserDataValue("Starter"), "1");
  EXPECT_EQ(Account().GetUserDataValue("Better"), std::nullopt);
}

// Without a Level all four defaults are sent, and in the third case the loaded Starter of 1 is
// replaced by 0. With a Level but no Starter only the other three go out, so the 7 is kept.
TEST_F(UserDataTest, DefaultsAreSentForWhatIsMissing) {
  struct Case {
    std::map<std::string, std::string> loaded;
    std::map<std::string, std::string> sent;
    int stage;
  };
  const std::vector<Case> cases = {
      {{}, {{"Level", "1"}, {"Starter", "0"}, {"Better", "0"}, {"SuperPro", "0"}}, 1},
      {{{"Level", "7"}}, {{"Starter", "0"}, {"Better", "0"}, {"SuperPro", "0"}}, 7},
      {{{"Starter", "1"}}, {{"Level", "1"}, {"Starter", "0"}, {"Better", "0"}, {"SuperPro", "0"}}, 1},
  };
  for (const Case& c : cases) {
    // Each case on the account of a new app.
    PlayFabManager fresh;
    ScopedAccount installed(fresh);
    AnswerLoad(c.loaded);
    const auto sent = SentUpdates();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.sent);
    EXPECT_EQ(Account().currentStage, c.stage);
    // The defaults can be read locally while their request is still pending.
    for (const auto& [key, value] : c.sent) EXPECT_EQ(Account().GetUserDataValue(key), value);
    // Answering the request takes it off the pending list; otherwise the next case would find two
    // updates instead of one.
    platform.backend.Release("UpdateUserData", platform::UpdateUserDataResult{1});
    StepFrame();
  }
  EXPECT_EQ(log.Count("UpdateUserData completed."), 3u);
}

// Before a load nobody knows what the player has saved, and defaults sent then could overwrite it.
// The call is refused with a warning and no request.
TEST_F(UserDataTest, DefaultsAreNeverSentBeforePlayerDataHasLoaded) {
  Account().StoreUserData();
  EXPECT_EQ(platform.backend.Pending(), 0u);
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("StoreUserData")));
}

TEST_F(UserDataTest, UpdateSetsLocallyFirstAndKeepsItOnFailure) {
  ExpectErrorLog("UpdateUserData failed.");
  ExpectErrorLog("/Client/UpdateUserData: slow");
  // Both Level and Starter are given so that no defaults request is pending beside the one under
  // test.
  AnswerLoad({{"Level", "3"}, {"Starter", "0"}});
  log.Clear();
  main->UpdatePlayerLevel(4);
  EXPECT_EQ(Account().GetUserDataValue("Level"), "4");
  // Only the changed key travels, not the whole table.
  EXPECT_EQ(SentUpdates(), (std::vector<std::map<std::string, std::string>>{{{"Level", "4"}}}));
  platform.backend.Fail("UpdateUserData", HeadlessBackendClient::Error("DataUpdateRateExceeded", 1287, 400, "slow"));
  StepFrame();
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "UpdateUserData failed.");
  EXPECT_THAT(errors[1], HasSubstr("DataUpdateRateExceeded"));
  // The failure does not roll the value back, so from here on the local level can be ahead of the
  // stored one.
  EXPECT_EQ(Account().GetUserDataValue("Level"), "4");
}

// "ten" cannot be read as a number, so the stage stays at 9 instead of falling to 0 or to the
// default of 1; the warning names the key.
TEST_F(UserDataTest, AStageThatIsNotANumberKeepsTheOldStage) {
  Account().currentStage = 9;
  AnswerLoad({{"Level", "ten"}, {"Starter", "0"}});
  EXPECT_EQ(Account().currentStage, 9);
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("\"Level\"")));
}

TEST_F(UserDataTest, FailedLoadLogsAndChangesNothing) {
  ExpectErrorLog("GetUserData failed.");
  ExpectErrorLog("/Client/GetUserData: who");
  Account().LoadUserData();
  platform.backend.Fail("GetUserData", HeadlessBackendClient::Error("NotAuthenticated", 1074, 401, "who"));
  StepFrame();
  EXPECT_THAT(Errors(), ElementsAre("GetUserData failed.", HasSubstr("NotAuthenticated")));
  // The flag stays down and the values stay absent, which tells a failed load from a player who
  // has nothing saved.
  EXPECT_FALSE(Account().IsUserDataLoaded);
  EXPECT_EQ(Account().GetUserDataValue("Level"), std::nullopt);
}

// --- Account -----------------------------------------------------------------------------------

TEST_F(BackendFixture, AccountInfoAndDisplayName) {
  ExpectErrorLog("UpdateUserTitleDisplayName failed.");
  // The text "no message" stands in because the error below is built without its last argument.
  ExpectErrorLog("/Client/UpdateUserTitleDisplayName: no message");
  Account().LoadAccountData();
  platform::GetAccountInfoResult info;
  info.AccountInfo = platform::UserAccountInfo{"P1", platform::UserTitleInfo{std::string("Sam")}};
  platform.backend.Release("GetAccountInfo", info);
  StepFrame();
  EXPECT_THAT(log.Texts(), ElementsAre("GetAccountInfo completed."));
  EXPECT_EQ(Account().UserDisplayName, "Sam");
  EXPECT_TRUE(Account().IsAccountInfoLoaded);

  Account().SetUserDisplayName("Alex");
  EXPECT_EQ(Account().UserDisplayName, "Alex") << "set before the answer";
  EXPECT_EQ(platform.backend.PendingRequest<platform::UpdateUserTitleDisplayNameRequest>(0).DisplayName, "Alex");
  platform.backend.Fail("UpdateUserTitleDisplayName", HeadlessBackendClient::Error("NameNotAvailable", 1058, 400));
  StepFrame();
  EXPECT_THAT(Errors(), ElementsAre("UpdateUserTitleDisplayName failed.", HasSubstr("NameNotAvailable")));
  // As with player data, a refused name is kept locally.
  EXPECT_EQ(Account().UserDisplayName, "Alex");

  Account().SetUserDisplayName("Robin");
  platform.backend.Release("UpdateUserTitleDisplayName", platform::UpdateUserTitleDisplayNameResult{"Robin"});
  StepFrame();
  EXPECT_TRUE(log.Contains("UpdateUserTitleDisplayName completed."));
}

TEST_F(BackendFixture, AccountWithoutADisplayNameAndAFailedLoad) {
  ExpectErrorLog("GetAccountInfo failed.");
  ExpectErrorLog("/Client/GetAccountInfo: offline");
  Account().UserDisplayName = "old";
  Account().LoadAccountData();
  // The account comes without title information. That is a successful load, so the earlier name is
  // cleared and not left standing.
  platform.backend.Release("GetAccountInfo", platform::GetAccountInfoResult{platform::UserAccountInfo{"P1", {}}});
  StepFrame();
  EXPECT_EQ(Account().UserDisplayName, std::nullopt);

  Account().LoadAccountData();
  platform.backend.Fail("GetAccountInfo", HeadlessBackendClient::Error("ConnectionError", 0, 0, "offline"));
  StepFrame();
  EXPECT_THAT(Errors(), ElementsAre("GetAccountInfo failed.", HasSubstr("offline")));
}

// --- MainManager's update check -----------------------------------------------------------------

TEST_F(BackendFixture, UpdateCheckComparesTheSecondNumbers) {
  struct Case {
    const char* announced;  // nullptr: no "Version" in the title data
    const char* app;
    bool needed;
  };
  const Case cases[] = {
      {"2.5", "3.4", true},   {"1.4.9", "1.4.0", false},       {"1.10", "1.9", true},
      {"1.9", "1.10", false}, {"1.4", "1.4", false},           {nullptr, "1.0", false},
      {"1", "1.0", false},    {"1.x", "1.0", false},           {"1.2", "1", false},
      {"", "1.0", false},     {"1.99999999999", "1.0", false},
  };
  for (const Case& c : cases) {
    // Each case on the account of a new app.
    PlayFabManager fresh;
    ScopedAccount installed(fresh);
    platform.app.SetVersion(c.app);
    platform::GetTitleDataResult answer;
    answer.Data["LevelBlocks"] = "{}";
    // For nullptr the key is left out altogether, which is a different case from the empty text in
    // the table.
    if (c.announced != nullptr) answer.Data["Version"] = c.announced;
    Account().LoadTitleData();
    platform.backend.Release("GetTitleData", answer);
    StepFrame();
    EXPECT_EQ(main->IsUpdateNeeed(), c.needed) << (c.announced ? c.announced : "(none)") << " vs " << c.app;
  }
}

}  // namespace
}  // namespace exitrow
