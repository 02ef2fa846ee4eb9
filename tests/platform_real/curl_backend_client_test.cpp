/*
 * Runs the real HTTP client against a title server in the same process and checks results, error
 * mapping, ordering and shutdown. Most tests log a player in, make calls through the fixture's
 * Call, which steps frames until the answer arrives, and compare either the result or the error.
 * Tests that need a differently configured server start it before creating their clients, because
 * a client takes its address from the server running at that moment. The last tests need no
 * server: they feed JSON text straight to the answer reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <mutex>
#include <utility>
#include <variant>

#include "client_fixture.h"
#include "server/title_server.h"

namespace {

using platform::BackendError;
using platform::real::CurlBackendClient;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds short forms of the common calls. Each returns only after its answer has arrived, so the
// statements of a test reach the server one after another.
class CurlBackendClientTest : public ClientTest {
 protected:
  // A logged-in client for a fresh player.
  CurlBackendClient& Player(const std::string& device) {
    // The reference stays good when more clients are made: the fixture holds them by unique_ptr,
    // so a growing vector moves the pointers and not the clients.
    CurlBackendClient& client = NewClient();
    const auto login = Login(client, device);
    EXPECT_TRUE(login.result.has_value()) << (login.error ? login.error->GenerateErrorReport() : "");
    return client;
  }

  Outcome<platform::ModifyUserVirtualCurrencyResult> Add(CurlBackendClient& client, const std::string& code,
                                                         int amount) {
    // The result type has to be spelled out, as it cannot be deduced from a lambda with auto
    // parameters.
    return Call<platform::ModifyUserVirtualCurrencyResult>([&](auto ok, auto fail) {
      client.AddUserVirtualCurrency({code, amount}, std::move(ok), std::move(fail));
    });
  }
  Outcome<platform::ModifyUserVirtualCurrencyResult> Subtract(CurlBackendClient& client, const std::string& code,
                                                              int amount) {
    return Call<platform::ModifyUserVirtualCurrencyResult>([&](auto ok, auto fail) {
      client.SubtractUserVirtualCurrency({code, amount}, std::move(ok), std::move(fail));
    });
  }
  std::map<std::string, int> Balances(CurlBackendClient& client) {
    const auto answer = Call<platform::GetUserInventoryResult>(
        [&](auto ok, auto fail) { client.GetUserInventory({}, std::move(ok), std::move(fail)); });
    EXPECT_TRUE(answer.result.has_value());
    // After a failed read the map is empty, so a caller's at() throws and the test fails there
    // instead of comparing a made-up zero.
    return answer.result ? answer.result->VirtualCurrency : std::map<std::string, int>{};
  }
};

// --- Login --------------------------------------------------------------------------------------

TEST_F(CurlBackendClientTest, LoginCreatesTheAccountWithoutAProfileThenReportsTheCountry) {
  CurlBackendClient& client = NewClient();
  EXPECT_FALSE(client.IsClientLoggedIn());
  const auto first = Login(client, "device-one");
  ASSERT_TRUE(first.result.has_value());
  EXPECT_TRUE(client.IsClientLoggedIn());
  EXPECT_TRUE(first.result->NewlyCreated);
  EXPECT_FALSE(first.result->PlayFabId.empty());
  // The profile was requested here too, since withProfile defaults to true. A new account still
  // gets a payload with no profile in it, so the two levels are checked separately.
  ASSERT_TRUE(first.result->InfoResultPayload.has_value());
  EXPECT_FALSE(first.result->InfoResultPayload->PlayerProfile.has_value());

  // The same device id must lead back to the same account, and this time the profile is filled in.
  const auto second = Login(client, "device-one");
  ASSERT_TRUE(second.result.has_value());
  EXPECT_FALSE(second.result->NewlyCreated);
  EXPECT_EQ(second.result->PlayFabId, first.result->PlayFabId);
  const auto& profile = second.result->InfoResultPayload->PlayerProfile;
  ASSERT_TRUE(profile.has_value());
  ASSERT_EQ(profile->Locations.size(), 1u);
  EXPECT_EQ(profile->Locations[0].CountryCode, "US");
}

TEST_F(CurlBackendClientTest, LoginErrorsComeFromTheBody) {
  struct Case {
    const char* name;
    // Spoils one thing in an otherwise valid request, so the expected error can have only that
    // cause.
    std::function<void(platform::LoginWithAndroidDeviceIDRequest&)> change;
    const char* errorName;
    int errorCode;
  };
  const std::vector<Case> cases = {
      {"wrong title", [](auto& r) { r.TitleId = "NOPE"; }, "InvalidTitleId", 1004},
      {"no device id", [](auto& r) { r.AndroidDeviceId.clear(); }, "InvalidParams", 1000},
      {"unknown device, no creation", [](auto& r) { r.CreateAccount = false; }, "AccountNotFound", 1001},
  };
  // Runs the cases with the setting on and off. The client must report code 400 both ways, so
  // calling code need not know which one is in use.
  for (const bool asSuccess : {true, false}) {
    auto settings = Settings();
    settings.reportErrorAsSuccess = asSuccess;
    CurlBackendClient& client = NewClient(settings);
    for (const Case& c : cases) {
      platform::LoginWithAndroidDeviceIDRequest request;
      // These ids come round again in the second pass. That works because none of the logins
      // succeeds, so no account is left behind that would turn AccountNotFound into a login.
      request.AndroidDeviceId = std::string("fresh-") + c.name;
      request.CreateAccount = true;
      c.change(request);
      const auto outcome = Call<platform::LoginResult>(
          [&](auto ok, auto fail) { client.LoginWithAndroidDeviceID(request, std::move(ok), std::move(fail)); });
      ASSERT_TRUE(outcome.error.has_value()) << c.name;
      EXPECT_EQ(outcome.error->errorName, c.errorName) << c.name;
      EXPECT_EQ(outcome.error->errorCode, c.errorCode) << c.name;
      EXPECT_EQ(outcome.error->httpCode, 400) << c.name << " (report as success: " << asSuccess << ")";
      EXPECT_EQ(outcome.error->apiEndpoint, "/Client/LoginWithAndroidDeviceID");
    }
    EXPECT_FALSE(client.IsClientLoggedIn());
  }
}

// --- Auth ---------------------------------------------------------------------------------------

TEST_F(CurlBackendClientTest, CallsBeforeALoginFailWithoutBeingSent) {
  CurlBackendClient& client = NewClient();
  const auto outcome = Call<platform::GetUserInventoryResult>(
      [&](auto ok, auto fail) { client.GetUserInventory({}, std::move(ok), std::move(fail)); });
  ASSERT_TRUE(outcome.error.has_value());
  // The same name and codes as for an expired ticket, so callers can treat both as one case: log
  // in again.
  EXPECT_EQ(outcome.error->errorName, "NotAuthenticated");
  EXPECT_EQ(outcome.error->errorCode, 1074);
  EXPECT_EQ(outcome.error->httpCode, 401);
  EXPECT_EQ(outcome.error->apiEndpoint, "/Client/GetUserInventory");
}

TEST_F(CurlBackendClientTest, ATicketReachesItsOwnPlayerOnly) {
  CurlBackendClient& alice = Player("alice-device");
  CurlBackendClient& bob = Player("bob-device");
  // Both clients are logged in at the same time, so a ticket shared between clients would show up
  // as Bob's balance changing. DM starts at 0, which makes 40 Alice's whole balance.
  ASSERT_TRUE(Add(alice, "DM", 40).result.has_value());
  EXPECT_EQ(Balances(alice).at("DM"), 40);
  EXPECT_EQ(Balances(bob).at("DM"), 0);
}

TEST_F(CurlBackendClientTest, AnExpiredTicketIsRefused) {
  CurlBackendClient& client = Player("sleepy-device");
  // Moves the server's clock one second past 24 hours. The client still holds its ticket, and the
  // server is the one to refuse it.
  clock_.Advance(std::chrono::hours(24) + std::chrono::seconds(1));
  const auto outcome = Add(client, "DM", 1);
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->errorName, "NotAuthenticated");
  EXPECT_EQ(outcome.error->errorCode, 1074);
  EXPECT_EQ(outcome.error->httpCode, 401);
  // A new login gets a working ticket again.
  ASSERT_TRUE(Login(client, "sleepy-device").result.has_value());
  EXPECT_TRUE(Add(client, "DM", 1).result.has_value());
}

TEST_F(CurlBackendClientTest, ATicketTheServerNeverIssuedIsRefused) {
  CurlBackendClient& client = Player("forgotten-device");
  // Another server on the same address, with other players: the ticket means nothing there.
  const int port = server_->Port();
  server_.reset();
  exitrow::server::ServerOptions options;
  options.port = port;
  // A folder of its own keeps the first server's stored players out of this one.
  options.dataDir = FreshFolder("other-server");
  options.title = Title();
  exitrow::server::TitleServer other(options);
  other.Start();
  // The checks wait until both sides are stopped, because a failing ASSERT leaves the test at once
  // and would skip the shutdown.
  const auto outcome = Add(client, "DM", 1);
  client.Shutdown();  // closes its kept-alive connection, so the server can stop at once
  other.Stop();
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->errorCode, 1074);
  EXPECT_EQ(outcome.error->httpCode, 401);
}

// --- The calls ----------------------------------------------------------------------------------

TEST_F(CurlBackendClientTest, TitleData) {
  CurlBackendClient& client = Player("title-device");
  const auto some = Call<platform::GetTitleDataResult>([&](auto ok, auto fail) {
    // A key the title does not have is left out of the answer and is not an error, so three
    // requested keys give two entries.
    client.GetTitleData({std::vector<std::string>{"Version", "NoSuchKey", "Tiers"}}, std::move(ok), std::move(fail));
  });
  ASSERT_TRUE(some.result.has_value());
  EXPECT_EQ(some.result->Data.size(), 2u);
  EXPECT_EQ(some.result->Data.at("Version"), Title().titleData.at("Version"));
  EXPECT_THAT(some.result->Data.at("Tiers"), HasSubstr("Tier1"));

  // No key list at all means the whole title data.
  const auto all = Call<platform::GetTitleDataResult>(
      [&](auto ok, auto fail) { client.GetTitleData({std::nullopt}, std::move(ok), std::move(fail)); });
  ASSERT_TRUE(all.result.has_value());
  EXPECT_EQ(all.result->Data.size(), Title().titleData.size());
}

TEST_F(CurlBackendClientTest, CurrencyChanges) {
  CurlBackendClient& client = Player("coin-device");
  const auto start = Balances(client);
  // at() throws for a missing code, so this also checks that the inventory lists each configured
  // currency.
  for (const auto& currency : Title().currencies) EXPECT_EQ(start.at(currency.code), currency.initialDeposit);

  struct Case {
    const char* what;
    bool add;
    const char* code;
    int amount;
    int balance;        // expected after the call (when it succeeds)
    int change;         // expected BalanceChange
    const char* error;  // nullptr: succeeds
  };
  // The order matters, as the cases share one player and each balance builds on the one before: DM
  // goes 0 + 5 = 5, 5 - 2 = 3, 3 - 10 = -7. HU starts at 0 and is filled to INT_MAX, so adding 1
  // more leaves the balance there and reports a change of 0. Where an error is expected, the two
  // numbers are not read.
  const Case cases[] = {
      {"add", true, "DM", 5, 5, 5, nullptr},
      {"subtract", false, "DM", 2, 3, -2, nullptr},
      {"below zero", false, "DM", 10, -7, -10, nullptr},
      {"add zero", true, "DM", 0, -7, 0, nullptr},
      {"clamped at the top", true, "HU", INT_MAX, INT_MAX, INT_MAX, nullptr},
      {"already at the top", true, "HU", 1, INT_MAX, 0, nullptr},
      {"unknown code", true, "ZZ", 1, 0, 0, "InvalidVirtualCurrency"},
      {"negative amount", true, "DM", -1, 0, 0, "InvalidParams"},
  };
  for (const Case& c : cases) {
    const auto outcome = c.add ? Add(client, c.code, c.amount) : Subtract(client, c.code, c.amount);
    if (c.error != nullptr) {
      ASSERT_TRUE(outcome.error.has_value()) << c.what;
      EXPECT_EQ(outcome.error->errorName, c.error) << c.what;
      EXPECT_EQ(outcome.error->httpCode, 400) << c.what;
      continue;
    }
    ASSERT_TRUE(outcome.result.has_value()) << c.what << ": " << outcome.error->GenerateErrorReport();
    EXPECT_EQ(outcome.result->Balance, c.balance) << c.what;
    EXPECT_EQ(outcome.result->BalanceChange, c.change) << c.what;
    EXPECT_EQ(outcome.result->VirtualCurrency, c.code) << c.what;
  }
  // Still -7, so the refused amount of -1 changed nothing.
  EXPECT_EQ(Balances(client).at("DM"), -7);
}

TEST_F(CurlBackendClientTest, CurrencyCallsSwitchedOffForClients) {
  // Title() returns a copy, so the change stays within this test. The player is created after the
  // restart because its client must get the new server's address.
  auto title = Title();
  title.allowClientAddCurrency = false;
  StartServer(title);
  CurlBackendClient& client = Player("locked-device");
  const auto outcome = Add(client, "DM", 1);
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->errorName, "APINotEnabledForGameClientAccess");
  EXPECT_EQ(outcome.error->errorCode, 1082);
  // Adding and subtracting are switched separately, so this one still works.
  EXPECT_TRUE(Subtract(client, "DM", 1).result.has_value());
}

TEST_F(CurlBackendClientTest, PlayerDataVersionsAndErrors) {
  CurlBackendClient& client = Player("data-device");
  auto update = [&](std::map<std::string, std::string> data) {
    return Call<platform::UpdateUserDataResult>(
        [&](auto ok, auto fail) { client.UpdateUserData({std::move(data)}, std::move(ok), std::move(fail)); });
  };
  const auto first = update({{"Level", "1"}, {"Starter", "0"}});
  ASSERT_TRUE(first.result.has_value());
  const auto second = update({{"Level", "2"}});
  ASSERT_TRUE(second.result.has_value());
  // The version counts updates, not keys: the first call wrote two keys and the second one key,
  // yet the step is 1.
  EXPECT_EQ(second.result->DataVersion, first.result->DataVersion + 1);

  const auto read = Call<platform::GetUserDataResult>([&](auto ok, auto fail) {
    client.GetUserData({std::vector<std::string>{"Level", "Starter", "Better"}}, std::move(ok), std::move(fail));
  });
  ASSERT_TRUE(read.result.has_value());
  // Level and Starter come back although the second update named only Level, so an update merges
  // into the stored data. Better was never written and is left out.
  EXPECT_EQ(read.result->Data.size(), 2u);
  EXPECT_EQ(read.result->Data.at("Level").Value, "2");
  // Reading does not move the version on.
  EXPECT_EQ(read.result->DataVersion, second.result->DataVersion);

  // The leading exclamation mark makes this key unacceptable, and the details must say something
  // about it.
  const auto bad = update({{"!hidden", "x"}});
  ASSERT_TRUE(bad.error.has_value());
  EXPECT_EQ(bad.error->errorName, "InvalidParams");
  EXPECT_FALSE(bad.error->errorDetails.empty());
  std::map<std::string, std::string> many;
  for (int i = 0; i < 11; ++i) many["k" + std::to_string(i)] = "v";
  const auto tooMany = update(many);
  ASSERT_TRUE(tooMany.error.has_value());
  EXPECT_EQ(tooMany.error->errorName, "TooManyKeys");
}

TEST_F(CurlBackendClientTest, AccountAndDisplayNames) {
  CurlBackendClient& client = Player("name-device");
  CurlBackendClient& other = Player("other-name-device");
  auto account = [&] {
    return Call<platform::GetAccountInfoResult>(
        [&](auto ok, auto fail) { client.GetAccountInfo({}, std::move(ok), std::move(fail)); });
  };
  auto rename = [&](CurlBackendClient& who, const std::string& name) {
    return Call<platform::UpdateUserTitleDisplayNameResult>(
        [&](auto ok, auto fail) { who.UpdateUserTitleDisplayName({name}, std::move(ok), std::move(fail)); });
  };

  const auto before = account();
  ASSERT_TRUE(before.result && before.result->AccountInfo);
  ASSERT_TRUE(before.result->AccountInfo->TitleInfo.has_value());
  // A player who never chose a name has none at all, which is different from having an empty one.
  EXPECT_FALSE(before.result->AccountInfo->TitleInfo->DisplayName.has_value());

  struct Case {
    std::string name;
    const char* error;  // nullptr: accepted
  };
  // Walks both length limits: 2 characters are refused and 3 accepted, 25 accepted and 26 refused.
  // Taken has to stay the last accepted name, because the checks after the loop need this player
  // to hold it.
  const std::vector<Case> cases = {
      {"ab", "InvalidParams"},         {"abc", nullptr},
      {std::string(25, 'n'), nullptr}, {std::string(26, 'n'), "InvalidParams"},
      {"Zoë Ünal", nullptr},           {"Taken", nullptr},
  };
  for (const Case& c : cases) {
    const auto outcome = rename(client, c.name);
    if (c.error == nullptr) {
      ASSERT_TRUE(outcome.result.has_value()) << c.name;
      EXPECT_EQ(outcome.result->DisplayName, c.name);
    } else {
      ASSERT_TRUE(outcome.error.has_value()) << c.name;
      EXPECT_EQ(outcome.error->errorName, c.error) << c.name;
      // The details are keyed by the request field at fault, so a caller can tell which input to
      // complain about.
      EXPECT_EQ(outcome.error->errorDetails.count("DisplayName"), 1u) << c.name;
    }
  }
  const auto taken = rename(other, "Taken");
  ASSERT_TRUE(taken.error.has_value());
  EXPECT_EQ(taken.error->errorName, "NameNotAvailable");
  // The refused attempt by the other player leaves the name with its owner.
  EXPECT_EQ(account().result->AccountInfo->TitleInfo->DisplayName, "Taken");
}

TEST_F(CurlBackendClientTest, ServerFailuresAreReportedAndNothingIsRetried) {
  using Kind = exitrow::server::Fault::Kind;
  struct Case {
    const char* what;
    exitrow::server::Fault fault;
    const char* errorName;
    int httpCode;      // -1: whatever status line made it through before the drop
    int balanceAfter;  // DM, starting from 0
  };
  const std::vector<Case> cases = {
      {"internal error", {Kind::InternalServerError, false, {}}, "InternalServerError", 500, 0},
      {"unavailable", {Kind::ServiceUnavailable, false, {}}, "ServiceUnavailable", 503, 0},
      {"reply dropped", {Kind::DropReply, false, {}}, "ConnectionError", -1, 0},
      // Applied, then the reply was lost: the change stands once, it is not sent again.
      {"applied, reply dropped", {Kind::DropReply, true, {}}, "ConnectionError", -1, 1},
  };
  // Guards next, which this thread sets and the hook takes while the server is handling a call.
  std::mutex mutex;
  exitrow::server::Fault next;
  faults_ = [&](const std::string& call) {
    std::lock_guard lock(mutex);
    // Hands the planned fault out once and leaves a default one behind. If the client sent a
    // failed call again, the second attempt would meet no fault and succeed, so the expected error
    // and a balance of 0 would both be missed. Other calls, such as the login and the inventory
    // read, are never disturbed.
    return call == "AddUserVirtualCurrency" ? std::exchange(next, exitrow::server::Fault{}) : exitrow::server::Fault{};
  };
  // The server receives the hook through its options when it starts, so the one started by SetUp
  // does not have it.
  StartServer(Title());
  for (const Case& c : cases) {
    // A new player for each case, so DM begins at 0 and balanceAfter counts only this case's call.
    CurlBackendClient& client = Player(std::string("faulty-") + c.what);
    {
      std::lock_guard lock(mutex);
      next = c.fault;
    }
    const auto outcome = Add(client, "DM", 1);
    ASSERT_TRUE(outcome.error.has_value()) << c.what;
    EXPECT_EQ(outcome.error->errorName, c.errorName) << c.what;
    if (c.httpCode >= 0) {
      EXPECT_EQ(outcome.error->httpCode, c.httpCode) << c.what;
    }
    // The same client goes on working on a new connection.
    EXPECT_EQ(Balances(client).at("DM"), c.balanceAfter) << c.what;
  }
}

// --- Order and shutdown -------------------------------------------------------------------------

TEST_F(CurlBackendClientTest, ManyChangesInARowAnswerInCallOrder) {
  CurlBackendClient& client = Player("burst-device");
  std::vector<int> balances;
  std::vector<std::string> order;
  constexpr int kChanges = 200;
  // Queues all the calls before stepping a single frame, so answers that overtook each other would
  // land at the wrong index.
  for (int i = 0; i < kChanges; ++i) {
    client.AddUserVirtualCurrency(
        {"HT", 1}, [&](const platform::ModifyUserVirtualCurrencyResult& r) { balances.push_back(r.Balance); },
        [](const BackendError& e) { ADD_FAILURE() << e.GenerateErrorReport(); });
    // A read between the writes goes in the same line.
    if (i == kChanges / 2) {
      // The error callback may be null when the caller has no use for it.
      client.GetTitleData(
          {std::vector<std::string>{"Version"}}, [&](const auto&) { order.push_back("read"); }, nullptr);
    }
  }
  StepUntil([&] { return balances.size() == kChanges; });
  const int start = Title().FindCurrency("HT")->initialDeposit;
  // Every answer must be one higher than the last: start + 1 for the first, start + 200 for the
  // final one.
  for (int i = 0; i < kChanges; ++i) ASSERT_EQ(balances[static_cast<size_t>(i)], start + i + 1) << i;
  // Checked without stepping further. The read was issued halfway through, so once the last write
  // is answered it must have been answered as well.
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(Balances(client).at("HT"), start + kChanges);
}

TEST_F(CurlBackendClientTest, NoCallbackRunsAfterShutdown) {
  CurlBackendClient& client = Player("quit-device");
  int ran = 0;
  for (int i = 0; i < 50; ++i) {
    client.AddUserVirtualCurrency(
        {"DM", 1}, [&](const auto&) { ++ran; }, [&](const auto&) { ++ran; });
  }
  // Let some answers be posted, not yet run.
  ASSERT_TRUE(engine.MainThread().WaitForPending(kCompletionWait));
  // Has to cover both kinds of call, those with an answer already posted and those still
  // unanswered. TearDown shuts this client down a second time, so repeating it must do no harm.
  client.Shutdown();
  StepFrames(3);
  EXPECT_EQ(ran, 0);
  // Calls after shutdown are dropped too.
  client.GetUserInventory(
      {}, [&](const auto&) { ++ran; }, [&](const auto&) { ++ran; });
  StepFrames(3);
  EXPECT_EQ(ran, 0);
  // Nothing may be left in the queue either, since a leftover entry could run in some later frame.
  EXPECT_EQ(engine.MainThread().PendingCount(), 0u);
}

TEST_F(CurlBackendClientTest, TheDeviceIdIsNeverLoggedInFull) {
  CurlBackendClient& client = Player("private-device");
  ASSERT_TRUE(Add(client, "DM", 1).result.has_value());
  // Covers the login, which sends the id, and a call made after it. Only the complete id is looked
  // for, so a shortened form in the log would pass.
  for (const auto& line : log.Texts()) EXPECT_THAT(line, ::testing::Not(HasSubstr("private-device"))) << line;
}

}  // namespace

namespace {

// Answers read through the calls' wire field lists, nested members included.
std::variant<std::any, BackendError> ReadAs(platform::Call call, const std::string& data) {
  // Wraps the data in a successful reply's envelope, so whatever error comes back is about the
  // data itself. The answer is either the call's result type inside std::any or a BackendError.
  return platform::ReadBackendAnswer(platform::backend_api::Describe(call), 200,
                                     R"({"code":200,"status":"OK","data":)" + data + "}");
}

TEST(CurlBackendAnswerTest, NestedMembersAreReadAndNullsLeftEmpty) {
  auto login = ReadAs(platform::Call::LoginWithAndroidDeviceID,
                      R"({"SessionTicket":"T-1","PlayFabId":"P","NewlyCreated":true,"InfoResultPayload":
                          {"PlayerProfile":{"PlayerId":"P","DisplayName":null,
                           "Locations":[{"CountryCode":"NZ","City":"Nelson"}]}}})");
  ASSERT_TRUE(std::holds_alternative<std::any>(login));
  // The reference points into login, which therefore has to outlive it. The any_cast throws if the
  // reader produced a different result type.
  const auto& result = std::any_cast<const platform::LoginResult&>(std::get<std::any>(login));
  EXPECT_TRUE(result.NewlyCreated);
  ASSERT_TRUE(result.InfoResultPayload && result.InfoResultPayload->PlayerProfile);
  const auto& profile = *result.InfoResultPayload->PlayerProfile;
  // DisplayName was sent as null and ContinentCode below was not sent at all. Both must end up as
  // an empty optional.
  EXPECT_FALSE(profile.DisplayName.has_value());
  ASSERT_EQ(profile.Locations.size(), 1U);
  EXPECT_EQ(profile.Locations[0].CountryCode, "NZ");
  EXPECT_FALSE(profile.Locations[0].ContinentCode.has_value());

  // A null entry in the map is dropped, not kept as a blank record, so only a remains.
  auto data = ReadAs(platform::Call::GetUserData, R"({"Data":{"a":{"Value":"1"},"gone":null},"DataVersion":7})");
  ASSERT_TRUE(std::holds_alternative<std::any>(data));
  const auto& userData = std::any_cast<const platform::GetUserDataResult&>(std::get<std::any>(data));
  EXPECT_EQ(userData.DataVersion, 7U);
  ASSERT_EQ(userData.Data.size(), 1U);
  EXPECT_EQ(userData.Data.at("a").Value, "1");
}

// Each complaint names the member at fault, even one deep inside the answer, such as City. An
// entry of a map is reported under the map's own name: the text value of a is blamed on Data.
// DataVersion shows that a number can still be refused for its range, and Balance that some
// members must be present.
TEST(CurlBackendAnswerTest, NestedMembersOfTheWrongTypeAreNotUnderstood) {
  const struct {
    platform::Call call;
    const char* data;
    const char* complaint;
  } cases[] = {
      {platform::Call::LoginWithAndroidDeviceID, R"({"SessionTicket":"T","InfoResultPayload":{"PlayerProfile":
                                                    {"Locations":[{"City":3}]}}})",
       "\"City\" is not a string"},
      {platform::Call::LoginWithAndroidDeviceID, R"({"SessionTicket":"T","NewlyCreated":"yes"})",
       "\"NewlyCreated\" is not true or false"},
      {platform::Call::GetUserData, R"({"Data":{"a":"1"}})", "\"Data\" is not an object"},
      {platform::Call::GetUserData, R"({"DataVersion":-1})", "\"DataVersion\" is not a version number"},
      {platform::Call::GetAccountInfo, R"({"AccountInfo":{"TitleInfo":[]}})", "\"TitleInfo\" is not an object"},
      {platform::Call::AddUserVirtualCurrency, R"({"BalanceChange":1})", "\"Balance\" is missing"},
  };
  for (const auto& c : cases) {
    auto read = ReadAs(c.call, c.data);
    ASSERT_TRUE(std::holds_alternative<BackendError>(read)) << c.data;
    const auto& error = std::get<BackendError>(read);
    // An answer that arrives with status 200 but cannot be understood gets the same name as a lost
    // connection. Only the message tells the two apart.
    EXPECT_EQ(error.errorName, "ConnectionError") << c.data;
    EXPECT_THAT(error.errorMessage, HasSubstr(c.complaint)) << c.data;
  }
}

}  // namespace
