// LoginWithAndroidDeviceID: accounts by device id, what the result holds, and what it refuses.
#include "base/log.h"
#include "server/player_store.h"
#include "server_fixture.h"

namespace exitrow::server::testing {
namespace {

using LoginTest = ServerTest;

// LoginData merges these keys over its own body, so a key named here would replace TitleId,
// AndroidDeviceId or CreateAccount if it bore the same name.
json GameLoginExtras() {
  // What the game sends: the player profile with its locations, nothing else.
  return {{"AndroidDevice", "Pixel 7"},
          {"OS", "Android 14"},
          {"InfoRequestParameters", {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowLocations", true}}}}}};
}

// A login with an unseen device id must both create the account and open a session that works at
// once, which the inventory call at the end proves by using the new ticket.
TEST_F(LoginTest, FirstLoginCreatesTheAccountWithItsInitialDeposits) {
  const json first = LoginData("device-new", GameLoginExtras());
  EXPECT_TRUE(first["NewlyCreated"].get<bool>());
  // The year 1 stands for "no previous login"; the field does not report the login being made.
  EXPECT_EQ(first["LastLoginTime"], "0001-01-01T00:00:00.000Z");
  EXPECT_EQ(first["PlayFabId"].get<std::string>().size(), 16u);
  EXPECT_TRUE(first["SessionTicket"].is_string());
  const json& entity = first["EntityToken"];
  EXPECT_TRUE(entity["EntityToken"].is_string());
  EXPECT_TRUE(entity["TokenExpiration"].is_string());
  EXPECT_EQ(entity["Entity"]["Type"], "title_player_account");
  EXPECT_TRUE(entity["Entity"]["Id"].is_string());
  // A new account has no profile yet, so no country either.
  EXPECT_FALSE(first["InfoResultPayload"].contains("PlayerProfile"));

  // The whole currency object is compared, so a configured currency that is missing fails the
  // test, and so does one the title does not define.
  const Answer inventory = Call("GetUserInventory", json::object(), first["SessionTicket"]);
  json expected = json::object();
  for (const auto& currency : title_.currencies) expected[currency.code] = currency.initialDeposit;
  EXPECT_EQ(inventory.Data()["VirtualCurrency"], expected);
  // The loop above follows whatever the title file says. This line pins one amount, so a changed
  // LV deposit in that file shows up here.
  EXPECT_EQ(inventory.Data()["VirtualCurrency"]["LV"], 1);
}

// Both logins name the same device, with three hours of manual clock between them. LastLoginTime
// can therefore tell the earlier login (22:13:20) from the current one, which would read 01:13:20
// on the next day.
TEST_F(LoginTest, LaterLoginsFindTheAccountAndReportTheCountry) {
  const json first = LoginData("device-again", GameLoginExtras());
  clock_.Advance(std::chrono::hours(3));
  const json second = LoginData("device-again", GameLoginExtras());
  EXPECT_FALSE(second["NewlyCreated"].get<bool>());
  EXPECT_EQ(second["PlayFabId"], first["PlayFabId"]);
  // Each login opens a session of its own, so the account id stays while the ticket changes.
  EXPECT_NE(second["SessionTicket"], first["SessionTicket"]);
  // The previous login: when the manual clock started.
  EXPECT_EQ(second["LastLoginTime"], "2023-11-14T22:13:20.000Z");
  const json& profile = second["InfoResultPayload"]["PlayerProfile"];
  EXPECT_EQ(profile["PlayerId"], first["PlayFabId"]);
  EXPECT_EQ(profile["Locations"], (json::array({{{"CountryCode", "US"}, {"ContinentCode", "NA"}}})));
  // Only ShowLocations was asked for, so the other profile fields must stay out.
  EXPECT_FALSE(profile.contains("Created"));
  // A different device is a different player.
  EXPECT_NE(LoginData("device-other")["PlayFabId"], first["PlayFabId"]);
}

TEST_F(LoginTest, TheConfiguredCountryIsReported) {
  TitleConfig title = ShippedTitle();
  title.countryCode = "IN";
  title.continentCode = "AS";
  Restart(title);
  // This login only creates the account. A first login carries no profile, so the country can be
  // read from the second one at the earliest.
  LoginData("device-country");
  const json second = LoginData("device-country", GameLoginExtras());
  EXPECT_EQ(second["InfoResultPayload"]["PlayerProfile"]["Locations"][0]["CountryCode"], "IN");
  EXPECT_EQ(second["InfoResultPayload"]["PlayerProfile"]["Locations"][0]["ContinentCode"], "AS");
}

// Asks for some parts, declines others with false and leaves the rest unmentioned; the payload
// must hold the first group alone.
TEST_F(LoginTest, ThePayloadHoldsOnlyWhatWasAsked) {
  const std::string ticket = Login("device-payload");
  // Two keys are stored but only Level is requested below, so a UserData size of 1 shows that the
  // key filter works.
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"Level", "4"}, {"Starter", "0"}}}}, ticket).httpStatus, 200);
  const json asked = LoginData("device-payload", {{"InfoRequestParameters",
                                                   {{"GetUserVirtualCurrency", true},
                                                    {"GetTitleData", true},
                                                    {"TitleDataKeys", {"Version", "Missing"}},
                                                    {"GetUserData", true},
                                                    {"UserDataKeys", {"Level"}},
                                                    {"GetUserAccountInfo", false},
                                                    {"GetPlayerProfile", false}}}});
  const json& payload = asked["InfoResultPayload"];
  // No write touched LV, so this is still the initial deposit.
  EXPECT_EQ(payload["UserVirtualCurrency"]["LV"], 1);
  // "Missing" was requested too but the title has no such key; comparing the whole object shows it
  // is left out, not returned as null. The outer parentheses keep the comma inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(payload["TitleData"], (json{{"Version", "1.0"}}));
  EXPECT_EQ(payload["UserData"].size(), 1u);
  EXPECT_EQ(payload["UserData"]["Level"]["Value"], "4");
  // One call stored two keys and the version is 1, so it does not count keys.
  EXPECT_EQ(payload["UserDataVersion"], 1);
  // AccountInfo and PlayerProfile were declined with false, while UserInventory and CharacterList
  // were not mentioned; both ways must have the same effect.
  for (const char* absent : {"AccountInfo", "PlayerProfile", "UserInventory", "CharacterList"}) {
    EXPECT_FALSE(payload.contains(absent)) << absent;
  }
  // Without InfoRequestParameters the payload key itself is absent, not merely empty.
  EXPECT_FALSE(LoginData("device-payload").contains("InfoResultPayload"));
  // Without constraints the profile carries the display name only.
  ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Pilot"}}, ticket).httpStatus, 200);
  // Copied, not bound by reference, because the answer it is taken from is a temporary that ends
  // with this statement.
  const json profile =
      LoginData("device-payload",
                {{"InfoRequestParameters", {{"GetPlayerProfile", true}}}})["InfoResultPayload"]["PlayerProfile"];
  EXPECT_EQ(profile["DisplayName"], "Pilot");
  EXPECT_FALSE(profile.contains("Locations"));
}

// Each row is one refused login, and all of them run against the same server. Some rows with a
// malformed field also leave out CreateAccount for the unknown device d1, yet expect
// InvalidParams, not AccountNotFound: parameters are checked before the account is looked up.
TEST_F(LoginTest, RequestsTheServerMustRefuse) {
  const std::string title = server_->TitleId();
  const struct {
    json body;
    int httpStatus;
    const char* error;
    // For a nested field this is a dotted path, as in InfoRequestParameters.GetTitleData. Rows
    // with nullptr skip the check.
    const char* detail;  // the errorDetails field, if any
  } cases[] = {
      {{{"AndroidDeviceId", "d1"}, {"CreateAccount", true}}, 400, "InvalidParams", "TitleId"},
      {{{"TitleId", title}, {"CreateAccount", true}}, 400, "InvalidParams", "AndroidDeviceId"},
      {{{"TitleId", title}, {"AndroidDeviceId", ""}, {"CreateAccount", true}}, 400, "InvalidParams", "AndroidDeviceId"},
      {{{"TitleId", title}, {"AndroidDeviceId", std::string(300, 'd')}, {"CreateAccount", true}},
       400,
       "InvalidParams",
       "AndroidDeviceId"},
      {{{"TitleId", title}, {"AndroidDeviceId", 42}, {"CreateAccount", true}}, 400, "InvalidParams", "AndroidDeviceId"},
      {{{"TitleId", title}, {"AndroidDeviceId", "d1"}, {"CreateAccount", "yes"}},
       400,
       "InvalidParams",
       "CreateAccount"},
      {{{"TitleId", title}, {"AndroidDeviceId", "d1"}, {"InfoRequestParameters", {1, 2}}},
       400,
       "InvalidParams",
       "InfoRequestParameters"},
      {{{"TitleId", title}, {"AndroidDeviceId", "d1"}, {"InfoRequestParameters", {{"GetTitleData", 1}}}},
       400,
       "InvalidParams",
       "InfoRequestParameters.GetTitleData"},
      {{{"TitleId", "OTHER"}, {"AndroidDeviceId", "d1"}, {"CreateAccount", true}}, 400, "InvalidTitleId", nullptr},
      {{{"TitleId", title}, {"AndroidDeviceId", "unknown-device"}}, 400, "AccountNotFound", nullptr},
      {{{"TitleId", title}, {"AndroidDeviceId", "unknown-device"}, {"CreateAccount", false}},
       400,
       "AccountNotFound",
       nullptr},
      {{{"TitleId", title},
        {"AndroidDeviceId", "d1"},
        {"CreateAccount", true},
        {"InfoRequestParameters", {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowStatistics", true}}}}}},
       400,
       "RequestViewConstraintParamsNotAllowed",
       nullptr},
  };
  // The checks do not stop at the first failure, so the request body is printed to tell which row
  // went wrong.
  for (const auto& c : cases) {
    const Answer answer = Call("LoginWithAndroidDeviceID", c.body);
    EXPECT_EQ(answer.httpStatus, c.httpStatus) << c.body.dump();
    EXPECT_EQ(answer.Error(), c.error) << c.body.dump();
    if (c.detail != nullptr) {
      EXPECT_TRUE(answer.body["errorDetails"].contains(c.detail)) << answer.body.dump();
    }
  }
  // None of the refused logins created an account.
  EXPECT_TRUE(LoginData("d1")["NewlyCreated"].get<bool>());
  // Rows above already asked for this device and were refused; asking again without CreateAccount
  // shows that they left no account behind.
  EXPECT_EQ(Call("LoginWithAndroidDeviceID", {{"TitleId", title}, {"AndroidDeviceId", "unknown-device"}}).Error(),
            "AccountNotFound");
}

// The first account must exist before the switch is set. Restart keeps the data folder, so the
// second server still finds it.
TEST_F(LoginTest, PlayerCreationCanBeSwitchedOff) {
  LoginData("device-existing");
  TitleConfig title = ShippedTitle();
  title.disablePlayerCreation = true;
  Restart(title);
  // Uses Call because LoginData itself expects a 200.
  const Answer refused =
      Call("LoginWithAndroidDeviceID",
           {{"TitleId", title.titleId}, {"AndroidDeviceId", "device-fresh"}, {"CreateAccount", true}});
  EXPECT_EQ(refused.Error(), "PlayerCreationDisabled");
  EXPECT_EQ(refused.ErrorCode(), 22000);
  // LoginData sends CreateAccount as true here as well, so the switch only matters when there is
  // no account to find.
  EXPECT_FALSE(LoginData("device-existing")["NewlyCreated"].get<bool>());
}

TEST_F(LoginTest, LoginsAreLimitedPerDeviceSoAnotherDeviceCannotLockAPlayerOut) {
  TitleConfig title = ShippedTitle();
  // Small enough to use up in a few calls: three within 60 seconds pass and the fourth is refused.
  title.rateLimitCalls = 3;
  title.rateLimitWindow = std::chrono::seconds(60);
  Restart(title);
  const json attacker = {{"TitleId", title.titleId}, {"AndroidDeviceId", "device-attacker"}, {"CreateAccount", true}};
  // The manual clock stands still, so all these calls fall into one window however slowly the test
  // runs.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("LoginWithAndroidDeviceID", attacker).httpStatus, 200);
  EXPECT_EQ(Call("LoginWithAndroidDeviceID", attacker).Error(), "APIClientRequestRateLimitExceeded");
  // Logins naming no device share a window of their own.
  EXPECT_EQ(Call("LoginWithAndroidDeviceID", {{"TitleId", title.titleId}}).Error(), "InvalidParams");
  // The first device has used up its window at this moment, and another one still gets in.
  EXPECT_FALSE(Login("device-player").empty());
  // Moving the clock by exactly the window's length is enough to open it again.
  clock_.Advance(std::chrono::seconds(60));
  EXPECT_EQ(Call("LoginWithAndroidDeviceID", attacker).httpStatus, 200);
}

// Logs one player in twice as often as sessions are kept, so the older half must be pushed out.
TEST_F(LoginTest, APlayerKeepsOnlyItsLatestSessions) {
  constexpr size_t kKept = PlayerStore::kMaxSessionsPerPlayer;
  // This session is older than all those below. That it still works at the end shows the limit
  // counts per player, not over the whole store.
  const std::string other = Login("device-other");
  std::vector<std::string> tickets;
  for (size_t i = 0; i < 2 * kKept; ++i) {
    tickets.push_back(Login("device-many-logins"));
    // The last two in the same millisecond: the newer stays all the same.
    if (i + 2 < 2 * kKept) clock_.Advance(std::chrono::milliseconds(1));
  }
  for (size_t i = 0; i < tickets.size(); ++i) {
    // Only the last kKept tickets may work. Were kKept 5, there would be 10 tickets: 4 + 5 is
    // below 10, so ticket 4 gets a 401, while 5 + 5 reaches it and ticket 5 gets a 200.
    EXPECT_EQ(Call("GetUserInventory", json::object(), tickets[i]).httpStatus, i + kKept >= tickets.size() ? 200 : 401)
        << "login " << i;
  }
  EXPECT_EQ(Call("GetUserInventory", json::object(), other).httpStatus, 200);
}

TEST_F(LoginTest, DeviceIdsAndTicketsAreNeverLoggedInFull) {
  // Must exist before the login, so that the lines written during the login are captured as well.
  eng::LogCapture capture;
  const std::string device = "3f9a8b7c6d5e4f10";
  const std::string ticket = Login(device);
  Call("GetUserInventory", json::object(), ticket);
  // Without this check the loop below would pass on an empty log and prove nothing.
  ASSERT_FALSE(capture.Lines().empty());
  for (const auto& line : capture.Texts()) {
    // Only the complete value is searched for, so a shortened form in the log is allowed.
    EXPECT_EQ(line.find(device), std::string::npos) << line;
    EXPECT_EQ(line.find(ticket), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace exitrow::server::testing
