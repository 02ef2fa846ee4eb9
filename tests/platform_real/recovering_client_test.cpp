// The real client against the title server when things go wrong: an expired session, a throttled
// title, a title without the legacy economy, and the table of what a retry can mend.
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "platform/backend_retry.h"
#include "platform/relogin_backend_client.h"

namespace {

using platform::BackendError;
using platform::FailureKind;

// The helpers take the BackendClient interface, so the same call can go through the bare client or
// through the decorator around it, and the two outcomes can be compared.
class RecoveringClientTest : public ClientTest {
 protected:
  Outcome<platform::GetUserInventoryResult> Balances(platform::BackendClient& client) {
    return Call<platform::GetUserInventoryResult>(
        [&](auto ok, auto fail) { client.GetUserInventory({}, std::move(ok), std::move(fail)); });
  }
  Outcome<platform::ModifyUserVirtualCurrencyResult> AddHint(platform::BackendClient& client) {
    return Call<platform::ModifyUserVirtualCurrencyResult>([&](auto ok, auto fail) {
      client.AddUserVirtualCurrency({"HT", 1}, std::move(ok), std::move(fail));
    });
  }
  Outcome<platform::LoginResult> LogIn(platform::BackendClient& client, const std::string& device) {
    platform::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = device;
    // Lets a test log in with a device name the server has not met before.
    request.CreateAccount = true;
    return Call<platform::LoginResult>(
        [&](auto ok, auto fail) { client.LoginWithAndroidDeviceID(request, std::move(ok), std::move(fail)); });
  }
};

TEST_F(RecoveringClientTest, AnExpiredSessionLogsInAgainOnceAndTheCallGoesThrough) {
  platform::real::CurlBackendClient& inner = NewClient();
  // The decorator works on top of the inner client, so both share one session. The login goes
  // through the decorator; when the session expires later, the test hands over no device name
  // again.
  platform::ReloginBackendClient client(inner);
  ASSERT_TRUE(LogIn(client, "long-session").result.has_value());
  ASSERT_TRUE(AddHint(client).result.has_value());
  clock_.Advance(std::chrono::hours(25));  // past the ticket's lifetime

  // Without the decorator the write fails for its session...
  const auto refused = AddHint(inner);
  // The bare client reports the expired session as an error, and the classification tells a caller
  // that a new login, not a plain retry, is what helps.
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(platform::ClassifyFailure(*refused.error), FailureKind::Reauthenticate);
  // ...with it, the write is saved after one new login.
  const auto saved = AddHint(client);
  ASSERT_TRUE(saved.result.has_value()) << saved.error->GenerateErrorReport();
  EXPECT_TRUE(log.Contains("Backend: the session has expired; logging in again."));
  const auto balances = Balances(client);
  ASSERT_TRUE(balances.result.has_value());
  // The stored balance equals the one the repeated write reported, so the write was not applied
  // again after that answer.
  EXPECT_EQ(balances.result->VirtualCurrency.at("HT"), saved.result->Balance);
  // Counted after the inventory call as well: that call ran on the renewed session and needed no
  // further login.
  EXPECT_EQ(log.Count("Backend: the session has expired; logging in again."), 1);
}

TEST_F(RecoveringClientTest, AThrottledTitleAnswers429WithItsWaitAndTheBackoffHonoursIt) {
  exitrow::server::TitleConfig title = Title();
  // Two calls are allowed per 60 seconds. The login does not use up the allowance: two inventory
  // calls after it still succeed and the third is refused.
  title.rateLimitCalls = 2;
  title.rateLimitWindow = std::chrono::seconds(60);
  StartServer(title);
  // Created after the restart, so that it talks to the server with the changed title.
  auto& client = NewClient();
  ASSERT_TRUE(LogIn(client, "busy-device").result.has_value());
  ASSERT_TRUE(Balances(client).result.has_value());
  ASSERT_TRUE(Balances(client).result.has_value());
  const auto throttled = Balances(client);
  ASSERT_TRUE(throttled.error.has_value());
  EXPECT_EQ(throttled.error->httpCode, 429);
  EXPECT_EQ(throttled.error->errorName, "APIClientRequestRateLimitExceeded");
  // The test clock has not moved since the first call, so the whole 60-second window is still to
  // be waited out.
  EXPECT_EQ(throttled.error->retryAfterSeconds, 60);
  EXPECT_EQ(platform::ClassifyFailure(*throttled.error), FailureKind::Transient);
  // Without a server wait the first delay would be 1 second; the longer of the two wins.
  EXPECT_EQ(platform::Backoff{}.Delay(0, *throttled.error), 60) << "never sooner than the server said";
  clock_.Advance(std::chrono::seconds(61));
  EXPECT_TRUE(Balances(client).result.has_value()) << "a new window";
}

TEST_F(RecoveringClientTest, ATitleWithoutTheLegacyEconomyRefusesTheCurrencyCallsForGood) {
  exitrow::server::TitleConfig title = Title();
  title.legacyEconomyDisabled = true;
  StartServer(title);
  auto& client = NewClient();
  ASSERT_TRUE(LogIn(client, "new-title-device").result.has_value());
  // One read and one write must be refused alike. Both calls finish before the loop body starts,
  // and the list holds its own error objects, so nothing refers to the temporary outcomes.
  for (const auto& error : {Balances(client).error, AddHint(client).error}) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorName, "LegacyEconomyDisabled");
    EXPECT_EQ(platform::ClassifyFailure(*error), FailureKind::Permanent);
    EXPECT_EQ(platform::RefusalMessage(*error), "The game server does not keep this game's balances.");
  }
}

TEST_F(RecoveringClientTest, AWrongTitleIsRefusedForGoodWithAPlainMessage) {
  auto settings = Settings();
  // Only the title differs from working settings. The server is still reached, so the failure is
  // its own refusal and not a connection error.
  settings.titleId = "NOSUCH";
  auto& client = NewClient(settings);
  const auto refused = LogIn(client, "lost-device");
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->errorName, "InvalidTitleId");
  EXPECT_EQ(platform::ClassifyFailure(*refused.error), FailureKind::Permanent);
  EXPECT_EQ(platform::RefusalMessage(*refused.error),
            "The game server does not know this game. Please update the game.");
}

TEST_F(RecoveringClientTest, ATrailingSlashInTheAddressNamesTheSameBackend) {
  auto settings = Settings();
  settings.baseUrl += "/";
  auto& client = NewClient(settings);
  // The client drops the added slash from the address it reports, and the login below shows that
  // requests still reach the server.
  EXPECT_EQ(client.BaseUrl(), Settings().baseUrl);
  EXPECT_TRUE(LogIn(client, "slash-device").result.has_value());
}

TEST(FailureTableTest, WhatARetryCanMend) {
  struct Case {
    const char* name;
    int code;
    int http;
    FailureKind kind;
  };
  // The first two rows share a name and an error code, so only the HTTP status tells them apart: 0
  // is worth a retry, 404 is not. The rows with status 400 are all permanent, whatever their name.
  const Case cases[] = {
      {"ConnectionError", 0, 0, FailureKind::Transient},           // no answer at all
      {"ConnectionError", 0, 404, FailureKind::Permanent},         // a page that is not the backend
      {"InternalServerError", 1110, 500, FailureKind::Transient},  //
      {"ServiceUnavailable", 1123, 503, FailureKind::Transient},   //
      {"APIClientRequestRateLimitExceeded", 1199, 429, FailureKind::Transient},
      {"NotAuthenticated", 1074, 401, FailureKind::Reauthenticate},  //
      {"InvalidTitleId", 1004, 400, FailureKind::Permanent},         //
      {"PlayerCreationDisabled", 22000, 400, FailureKind::Permanent},
      {"RequestViewConstraintParamsNotAllowed", 1303, 400, FailureKind::Permanent},
      {"APINotEnabledForGameClientAccess", 1082, 400, FailureKind::Permanent},
      {"LegacyEconomyDisabled", 4016, 400, FailureKind::Permanent},
  };
  for (const Case& c : cases) {
    // A fresh error for each row keeps the remaining fields at their defaults, so no earlier row
    // can affect the classification.
    BackendError error;
    error.errorName = c.name;
    error.errorCode = c.code;
    error.httpCode = c.http;
    EXPECT_EQ(platform::ClassifyFailure(error), c.kind) << c.name << " " << c.http;
  }
}

TEST(FailureTableTest, TheWaitGrowsToItsCap) {
  const platform::Backoff backoff;
  const BackendError plain;
  // The wait doubles from 1 second, counting retries from 0. Retry 4 gives 16; retry 5 would give
  // 32 and is held at 30, as is retry 6.
  const double waits[] = {1, 2, 4, 8, 16, 30, 30};
  for (int retry = 0; retry < 7; ++retry) EXPECT_EQ(backoff.Delay(retry, plain), waits[retry]) << retry;
}

}  // namespace
