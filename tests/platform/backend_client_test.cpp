/*
 * Checks the text a BackendError makes of itself, then the headless client, which keeps calls in a
 * queue until the test releases a result or fails them, by call name or oldest first. That queue
 * lets a test choose the order of answers, look at a waiting request and see its own mistakes as
 * exceptions. With a dispatch function set, a released answer goes through that function and does
 * not run at once.
 */
#include "platform/backend_client.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend_client.h"

namespace platform {
namespace {

using headless::HeadlessBackendClient;

TEST(BackendError, ReportIsOneLineWithEverythingNeededToDiagnose) {
  BackendError error;
  error.apiEndpoint = "/Client/AddUserVirtualCurrency";
  error.httpCode = 400;
  error.errorName = "InvalidParams";
  error.errorCode = 1000;
  error.errorMessage = "Invalid input parameters";
  // Messages of one field are joined with "; " and each field ends in a full stop, so these two
  // fields become two short sentences after the HTTP part.
  error.errorDetails = {{"Amount", {"must be positive", "too large"}}, {"VirtualCurrency", {"unknown"}}};
  EXPECT_EQ(error.GenerateErrorReport(),
            "/Client/AddUserVirtualCurrency: Invalid input parameters (InvalidParams, error 1000, HTTP 400) "
            "Amount: must be positive; too large. VirtualCurrency: unknown.");

  // Fields left at their defaults turn into words or drop out: the endpoint reads "backend", and
  // no error number is printed.
  BackendError transport;
  transport.errorName = "ConnectionError";
  EXPECT_EQ(transport.GenerateErrorReport(), "backend: no message (ConnectionError, no HTTP answer)");
}

TEST(HeadlessBackendClient, CallsWaitUntilReleasedAndAnswerInTheOrderChosen) {
  HeadlessBackendClient client;
  std::vector<std::string> seen;
  client.GetTitleData(
      {std::vector<std::string>{"Version"}},
      [&](const GetTitleDataResult& result) { seen.push_back("title " + result.Data.at("Version")); },
      [&](const BackendError&) { seen.push_back("title failed"); });
  client.GetUserInventory(
      {},
      [&](const GetUserInventoryResult& result) {
        seen.push_back("LV " + std::to_string(result.VirtualCurrency.at("LV")));
      },
      [&](const BackendError& error) { seen.push_back("inventory " + error.apiEndpoint); });
  EXPECT_TRUE(seen.empty()) << "nothing answers inside the call";
  EXPECT_EQ(client.PendingNames(), (std::vector<std::string>{"GetTitleData", "GetUserInventory"}));
  EXPECT_EQ(client.PendingRequest<GetTitleDataRequest>().Keys, std::vector<std::string>{"Version"});

  // Releasing by name passes over the older GetTitleData, so "LV 12" is recorded first;
  // ReleaseNext then takes the call left at the front.
  client.Release("GetUserInventory", GetUserInventoryResult{{{"LV", 12}}});
  client.ReleaseNext(GetTitleDataResult{{{"Version", "1.4"}}});
  EXPECT_EQ(seen, (std::vector<std::string>{"LV 12", "title 1.4"}));
  EXPECT_EQ(client.Pending(), 0U);

  client.GetUserInventory({}, nullptr,
                          [&](const BackendError& error) { seen.push_back("failed " + error.apiEndpoint); });
  // The error is built without an endpoint; the client fills in that of the call it fails.
  client.Fail(HeadlessBackendClient::Error("ServiceUnavailable", 1123, 503));
  EXPECT_EQ(seen.back(), "failed /Client/GetUserInventory");
  // The count covers calls already answered: one was released above and one failed.
  EXPECT_EQ(client.CallCount("GetUserInventory"), 2U);
}

TEST(HeadlessBackendClient, CallbackMayCallAgainAndMistakesInTheTestAreLoud) {
  HeadlessBackendClient client;
  EXPECT_FALSE(client.IsClientLoggedIn());
  // The success callback makes a new call in the middle of a release, so the queue has to cope
  // with growing at that moment.
  client.LoginWithAndroidDeviceID(
      {}, [&](const LoginResult&) { client.GetTitleData({}, nullptr, nullptr); }, nullptr);
  EXPECT_THROW(client.ReleaseNext(GetTitleDataResult{}), std::logic_error);  // wrong result type
  EXPECT_EQ(client.Pending(), 1U) << "a refused release leaves the call waiting";
  EXPECT_THROW(client.Release("GetUserData", GetUserDataResult{}), std::logic_error);
  // The waiting request is the login, so asking for it as another type throws.
  EXPECT_THROW(client.PendingRequest<GetTitleDataRequest>(), std::logic_error);

  client.ReleaseNext(LoginResult{});
  EXPECT_TRUE(client.IsClientLoggedIn());
  EXPECT_EQ(client.PendingNames(), std::vector<std::string>{"GetTitleData"});
  client.ReleaseNext(GetTitleDataResult{});  // empty callbacks drop the outcome
  // The call made from the login callback was released above, so nothing is left to fail.
  EXPECT_THROW(client.Fail(BackendError{}), std::logic_error);
}

TEST(HeadlessBackendClient, DispatchDefersAnswersToTheFrameLoop) {
  HeadlessBackendClient client;
  std::vector<std::function<void()>> queue;
  client.SetDispatch([&](std::function<void()> callback) { queue.push_back(std::move(callback)); });
  int answers = 0;
  client.GetUserInventory(
      {}, [&](const GetUserInventoryResult&) { ++answers; }, nullptr);
  client.ReleaseNext(GetUserInventoryResult{});
  // The release only handed the answer to the queue; the callback runs when the test invokes the
  // queued function.
  EXPECT_EQ(answers, 0);
  ASSERT_EQ(queue.size(), 1U);
  queue.front()();
  EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace platform
