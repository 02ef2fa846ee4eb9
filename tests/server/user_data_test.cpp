// GetUserData and UpdateUserData: records, versions, permissions and limits.
#include "server_fixture.h"

namespace exitrow::server::testing {
namespace {

// Checks the server's key/value store for players through the calls a client makes. SetUp logs one
// player in after the base set-up, and Update and Get send that player's ticket. The tests write
// first and then read back, because an update answers with the new version alone and the stored
// records show up in a later read. Another player's view needs a second login, whose ticket is
// passed to Call directly.
class UserDataTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device-data");
  }
  Answer Update(const json& body) { return Call("UpdateUserData", body, ticket_); }
  Answer Get(const json& body = json::object()) { return Call("GetUserData", body, ticket_); }

  std::string ticket_;
};

TEST_F(UserDataTest, EachUpdateRaisesTheVersionByExactlyOne) {
  EXPECT_EQ(Get().Data()["DataVersion"], 0);
  EXPECT_EQ(Get().Data()["Data"], json::object());
  // The last two updates store nothing: an empty body, and the removal of a key that does not
  // exist. Each still counts as an update, so the version runs 1, 2, 3, 4.
  const json updates[] = {
      {{"Data", {{"Level", "1"}, {"Starter", "0"}, {"Better", "0"}, {"SuperPro", "0"}}}},
      {{"Data", {{"Level", "2"}}}},
      json::object(),
      {{"KeysToRemove", {"Missing"}}},
  };
  uint32_t version = 0;
  for (const auto& update : updates) {
    const Answer answer = Update(update);
    ASSERT_EQ(answer.httpStatus, 200) << answer.body.dump();
    EXPECT_EQ(answer.Data()["DataVersion"], ++version) << update.dump();
    EXPECT_EQ(answer.Data().size(), 1u);
  }
  const json data = Get().Data();
  EXPECT_EQ(data["DataVersion"], version);
  // The second update named just Level, so the other three keys survive: updates merge, they do
  // not replace.
  EXPECT_EQ(data["Data"].size(), 4u);
  EXPECT_EQ(data["Data"]["Level"]["Value"], "2");
  EXPECT_EQ(data["Data"]["Level"]["Permission"], "Private");
  // An exact time can match only when the server's clock is controlled by the test set-up and not
  // by the wall clock.
  EXPECT_EQ(data["Data"]["Level"]["LastUpdated"], "2023-11-14T22:13:20.000Z");
  // A failed update leaves the version where it was.
  EXPECT_EQ(Update({{"Data", {{"!bad", "1"}}}}).httpStatus, 400);
  EXPECT_EQ(Get().Data()["DataVersion"], version);
}

TEST_F(UserDataTest, NullValuesAndKeysToRemoveDelete) {
  ASSERT_EQ(Update({{"Data", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}}}).httpStatus, 200);
  // One request mixes the ways to change a record: a null deletes a, a string overwrites b and the
  // list deletes c. Key d is not mentioned and must stay.
  ASSERT_EQ(Update({{"Data", {{"a", nullptr}, {"b", "two"}}}, {"KeysToRemove", {"c"}}}).httpStatus, 200);
  const json data = Get().Data()["Data"];
  EXPECT_FALSE(data.contains("a"));
  EXPECT_EQ(data["b"]["Value"], "two");
  EXPECT_FALSE(data.contains("c"));
  EXPECT_EQ(data["d"]["Value"], "4");
}

TEST_F(UserDataTest, KeysAreTrimmedAndFiltered) {
  ASSERT_EQ(Update({{"Data", {{"  Level ", "3"}, {"Starter", "0"}}}}).httpStatus, 200);
  EXPECT_EQ(Get().Data()["Data"]["Level"]["Value"], "3");
  const json some = Get({{"Keys", {"Level", "Nothing"}}}).Data()["Data"];
  EXPECT_EQ(some.size(), 1u);
  EXPECT_TRUE(some.contains("Level"));
  // A null filter counts as no filter, so both records come back.
  EXPECT_EQ(Get({{"Keys", nullptr}}).Data()["Data"].size(), 2u);
}

TEST_F(UserDataTest, IfChangedFromDataVersionReturnsDataOnlyWhenNewer) {
  ASSERT_EQ(Update({{"Data", {{"Level", "1"}}}}).httpStatus, 200);
  ASSERT_EQ(Update({{"Data", {{"Level", "2"}}}}).httpStatus, 200);
  const struct {
    int64_t since;
    bool has_data;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    const json data = Get({{"IfChangedFromDataVersion", c.since}}).Data();
    EXPECT_EQ(data["DataVersion"], 2) << c.since;
    EXPECT_EQ(!data["Data"].empty(), c.has_data) << c.since;
  }
}

TEST_F(UserDataTest, OtherPlayersSeePublicRecordsOnly) {
  ASSERT_EQ(Update({{"Data", {{"Secret", "s"}}}}).httpStatus, 200);
  // Permission applies to the keys of its own update, so Secret keeps the private default.
  ASSERT_EQ(Update({{"Data", {{"Shown", "p"}}}, {"Permission", "Public"}}).httpStatus, 200);
  const std::string id = Call("GetAccountInfo", json::object(), ticket_).Data()["AccountInfo"]["PlayFabId"];
  const std::string other = Login("device-reader");
  const Answer seen = Call("GetUserData", {{"PlayFabId", id}}, other);
  ASSERT_EQ(seen.httpStatus, 200);
  EXPECT_EQ(seen.Data()["Data"].size(), 1u);
  EXPECT_EQ(seen.Data()["Data"]["Shown"]["Permission"], "Public");
  EXPECT_EQ(Call("GetUserData", {{"PlayFabId", "0000000000000000"}}, other).Error(), "AccountNotFound");
  // Asking for yourself by id returns everything.
  EXPECT_EQ(Get({{"PlayFabId", id}}).Data()["Data"].size(), 2u);
}

TEST_F(UserDataTest, BadUpdatesAreRefused) {
  std::map<std::string, std::string> many;
  // The <= makes one key more than the limit: a limit of 10 would give k0 to k10, which is 11.
  for (size_t i = 0; i <= title_.userDataMaxKeysPerUpdate; ++i) many["k" + std::to_string(i)] = "v";
  // Each body breaks one rule, so the expected error cannot come from another check. A key of
  // spaces trims to an empty one, and {"a", "b"} becomes a JSON array because its items are not
  // pairs.
  const struct {
    json body;
    const char* error;
  } cases[] = {
      {{{"Data", {{"!hidden", "1"}}}}, "InvalidParams"},
      {{{"Data", {{"   ", "1"}}}}, "InvalidParams"},
      {{{"KeysToRemove", {""}}}, "InvalidParams"},
      {{{"Data", {{"a", 1}}}}, "InvalidParams"},
      {{{"Data", {"a", "b"}}}, "InvalidParams"},
      {{{"Data", "a=b"}}, "InvalidParams"},
      {{{"KeysToRemove", "a"}}, "InvalidParams"},
      {{{"Data", {{"a", "1"}}}, {"Permission", "Friends"}}, "InvalidParams"},
      {{{"Data", many}}, "TooManyKeys"},
      {{{"Data", {{std::string(title_.userDataMaxKeyLength + 1, 'k'), "1"}}}}, "KeyLengthExceeded"},
      {{{"Data", {{"big", std::string(title_.userDataMaxValueBytes + 1, 'v')}}}}, "DataLengthExceeded"},
  };
  for (const auto& c : cases) {
    const Answer answer = Update(c.body);
    EXPECT_EQ(answer.httpStatus, 400) << c.body.dump().substr(0, 80);
    EXPECT_EQ(answer.Error(), c.error) << c.body.dump().substr(0, 80);
  }
  EXPECT_EQ(Get().Data()["DataVersion"], 0);
  EXPECT_EQ(Get({{"Keys", "Level"}}).Error(), "InvalidParams");
  EXPECT_EQ(Get({{"IfChangedFromDataVersion", -1}}).Error(), "InvalidParams");
  // Exactly at the limits is fine.
  EXPECT_EQ(
      Update(
          {{"Data", {{std::string(title_.userDataMaxKeyLength, 'k'), std::string(title_.userDataMaxValueBytes, 'v')}}}})
          .httpStatus,
      200);
}

TEST_F(UserDataTest, JsonOnlyValuesWhenTheTitleRequiresThem) {
  TitleConfig title = ShippedTitle();
  title.requireCustomDataJson = true;
  Restart(title);
  EXPECT_EQ(Update({{"Data", {{"Level", "not json"}}}}).Error(), "InvalidParams");
  // The explicit length keeps the NUL inside the string: 12 characters of valid JSON, the NUL and
  // 4 more make 17. A check that stopped at the NUL would accept it.
  EXPECT_EQ(Update({{"Data", {{"Level", std::string("{\"stage\": 3}\0junk", 17)}}}}).Error(), "InvalidParams");
  EXPECT_EQ(Update({{"Data", {{"Level", "{\"stage\": 3}"}}}}).httpStatus, 200);
  // A null deletes the key, so the JSON rule does not apply to it.
  EXPECT_EQ(Update({{"Data", {{"Level", nullptr}}}}).httpStatus, 200);
}

}  // namespace
}  // namespace exitrow::server::testing
