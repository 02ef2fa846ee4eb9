// GetAccountInfo and UpdateUserTitleDisplayName.
#include "server_fixture.h"

namespace exitrow::server::testing {
namespace {

// Drives the account calls as logged-in players and checks the JSON they answer with. The fixture
// logs one player in before each test and keeps the ticket; Rename and Info act as that player,
// and a test about two players logs in a second device and hands its ticket to Rename. Tests that
// need other title settings call Restart with a changed TitleConfig and go on with the same
// ticket.
class AccountTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device-account");
  }
  // The name is json rather than a string so that a test can send a number or null. An empty
  // ticket stands for the fixture's player, so this helper cannot send a call without one.
  Answer Rename(const json& name, const std::string& ticket = "") {
    return Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket.empty() ? ticket_ : ticket);
  }
  json Info(const json& body = json::object()) { return Call("GetAccountInfo", body, ticket_).Data()["AccountInfo"]; }

  std::string ticket_;
};

TEST_F(AccountTest, AccountInfoDescribesThePlayer) {
  const json info = Info();
  EXPECT_EQ(info["PlayFabId"].get<std::string>().size(), 16u);
  // This is 1,700,000,000 seconds after the Unix epoch. Time does not move between the login and
  // this call, so the login times below equal the creation time.
  EXPECT_EQ(info["Created"], "2023-11-14T22:13:20.000Z");
  const json& title = info["TitleInfo"];
  EXPECT_EQ(title["Origination"], "Android");
  EXPECT_EQ(title["isBanned"], false);
  EXPECT_EQ(title["Created"], info["Created"]);
  EXPECT_EQ(title["FirstLogin"], info["Created"]);
  EXPECT_EQ(title["LastLogin"], info["Created"]);
  EXPECT_EQ(title["TitlePlayerAccount"]["Type"], "title_player_account");
  EXPECT_FALSE(title.contains("DisplayName"));
  // The device id is a login secret and is not kept, so it is not shown either.
  EXPECT_FALSE(info.contains("AndroidDeviceInfo"));
  // Searching the whole dumped answer catches the id under any key, not just the one checked
  // above.
  EXPECT_EQ(info.dump().find("device-account"), std::string::npos);
}

// Length counts characters, not bytes, and both ends of the range are tried from each side. Three
// spaces and the name with a tab are long enough and are refused for their content.
TEST_F(AccountTest, DisplayNamesOfThreeToTwentyFiveCharacters) {
  const struct {
    json name;
    bool accepted;
  } cases[] = {
      {"ab", false},
      {"abc", true},
      {std::string(25, 'n'), true},
      {std::string(26, 'n'), false},
      {"\xc3\xa9t\xc3\xa9", true},                // "été": three characters in five bytes
      {"\xe6\x97\xa5\xe6\x9c\xac", false},        // two characters in six bytes
      {std::string(24, 'n') + "\xc3\xa9", true},  // 25 characters in 26 bytes
      {"   ", false},
      {"tab\there", false},
      {42, false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    const Answer answer = Rename(c.name);
    if (c.accepted) {
      EXPECT_EQ(answer.httpStatus, 200) << c.name.dump();
      // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
      // inside the braces.
      EXPECT_EQ(answer.Data(), (json{{"DisplayName", c.name}})) << c.name.dump();
      // A second call shows that the name was stored and not merely echoed.
      EXPECT_EQ(Info()["TitleInfo"]["DisplayName"], c.name);
    } else {
      EXPECT_EQ(answer.httpStatus, 400) << c.name.dump();
      EXPECT_EQ(answer.Error(), "InvalidParams") << c.name.dump();
      EXPECT_TRUE(answer.body["errorDetails"].contains("DisplayName")) << answer.body.dump();
    }
  }
}

TEST_F(AccountTest, DisplayNamesAreUniqueUnlessTheTitleAllowsOtherwise) {
  ASSERT_EQ(Rename("Pilot").httpStatus, 200);
  EXPECT_EQ(Rename("Pilot").httpStatus, 200);  // keeping your own name is no clash
  const std::string other = Login("device-rival");
  // Names clash regardless of case, so all three spellings collide with the stored "Pilot".
  for (const char* taken : {"Pilot", "PILOT", "pilot"}) {
    const Answer answer = Rename(taken, other);
    EXPECT_EQ(answer.Error(), "NameNotAvailable") << taken;
    EXPECT_EQ(answer.ErrorCode(), 1058);
  }
  EXPECT_EQ(Rename("Pilot2", other).httpStatus, 200);
  // Once the first player moves on, the name is free.
  ASSERT_EQ(Rename("Navigator").httpStatus, 200);
  EXPECT_EQ(Rename("Pilot", other).httpStatus, 200);

  TitleConfig title = ShippedTitle();
  title.allowNonUniqueDisplayNames = true;
  Restart(title);
  // The rival still holds "Pilot" here and the first player is "Navigator", so this rename
  // succeeds only because duplicates are now allowed.
  EXPECT_EQ(Rename("Pilot").httpStatus, 200);
}

TEST_F(AccountTest, ProfaneNamesAreRefused) {
  TitleConfig title = ShippedTitle();
  title.profaneWords = {"darn"};
  Restart(title);
  // The listed word matches inside a longer name and in another case, while "Dart", which shares
  // three letters with it, passes.
  EXPECT_EQ(Rename("DarnIt").Error(), "ProfaneDisplayName");
  EXPECT_EQ(Rename("Dart").httpStatus, 200);
}

TEST_F(AccountTest, OtherAccountsAreFoundByIdOrName) {
  const std::string other = Login("device-friend");
  ASSERT_EQ(Rename("Friend", other).httpStatus, 200);
  const std::string id = Call("GetAccountInfo", json::object(), other).Data()["AccountInfo"]["PlayFabId"];
  EXPECT_EQ(Info({{"PlayFabId", id}})["TitleInfo"]["DisplayName"], "Friend");
  EXPECT_EQ(Info({{"TitleDisplayName", "friend"}})["PlayFabId"], id);
  for (const json& body : {json{{"PlayFabId", "FFFFFFFFFFFFFFFF"}}, json{{"TitleDisplayName", "Nobody"}},
                           json{{"Username", "friend"}}, json{{"Email", "friend@example.com"}}}) {
    // A player called "Friend" exists, yet the Username and Email lookups find nobody. Below, an
    // id of the wrong type is a parameter error, not a missing account.
    EXPECT_EQ(Call("GetAccountInfo", body, ticket_).Error(), "AccountNotFound") << body.dump();
  }
  EXPECT_EQ(Call("GetAccountInfo", {{"PlayFabId", 12}}, ticket_).Error(), "InvalidParams");
}

}  // namespace
}  // namespace exitrow::server::testing
