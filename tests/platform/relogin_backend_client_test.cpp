/*
 * Checks that a client wrapped around another one repeats the last login when calls are refused
 * for an expired session, then sends those calls again. The inner client holds each request until
 * the test releases or fails it by name, so a test decides exactly when every answer arrives.
 * Outcomes are noted as text in the order the callers' callbacks run.
 */
#include "platform/relogin_backend_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "platform/headless/headless_backend_client.h"

namespace platform {
namespace {

using headless::HeadlessBackendClient;

class ReloginTest : public ::testing::Test {
 protected:
  void LogIn() {
    LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "device-1";
    request.CreateAccount = true;
    session.LoginWithAndroidDeviceID(request, [](const LoginResult&) {}, {});
    // Nothing is answered until this release; only then has the session logged in.
    inner.Release("LoginWithAndroidDeviceID", LoginResult{});
  }
  void AddHint(const std::string& tag) {
    session.AddUserVirtualCurrency(
        {"HT", 1}, [this, tag](const ModifyUserVirtualCurrencyResult&) { outcomes.push_back(tag + " saved"); },
        [this, tag](const BackendError& error) { outcomes.push_back(tag + " " + error.errorName); });
  }
  static BackendError Expired() { return HeadlessBackendClient::Error("NotAuthenticated", 1074, 401); }

  eng::LogCapture log;
  HeadlessBackendClient inner;
  // Wraps inner by reference, so inner must be declared first to be built before it and destroyed
  // after it.
  ReloginBackendClient session{inner};
  std::vector<std::string> outcomes;
};

TEST_F(ReloginTest, CallsRefusedForTheirSessionWaitForOneNewLoginAndGoOutAgainInOrder) {
  LogIn();
  AddHint("first");
  AddHint("second");
  inner.Fail("AddUserVirtualCurrency", Expired());
  // The first refusal has already started a login; this one must join the wait instead of starting
  // another.
  inner.Fail("AddUserVirtualCurrency", Expired());
  ASSERT_EQ(inner.PendingNames(), std::vector<std::string>{"LoginWithAndroidDeviceID"}) << "one login for both";
  EXPECT_EQ(inner.PendingRequest<LoginWithAndroidDeviceIDRequest>().AndroidDeviceId, "device-1");
  inner.Release("LoginWithAndroidDeviceID", LoginResult{});
  ASSERT_EQ(inner.PendingNames(), (std::vector<std::string>{"AddUserVirtualCurrency", "AddUserVirtualCurrency"}));
  inner.Release("AddUserVirtualCurrency", ModifyUserVirtualCurrencyResult{"P1", "HT", 1, 4});
  // Refused again after the new login: that one gets its error, and no third login is tried.
  inner.Fail("AddUserVirtualCurrency", Expired());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"first saved", "second NotAuthenticated"}));
  // One login from the setup and one for both refusals.
  EXPECT_EQ(inner.CallCount("LoginWithAndroidDeviceID"), 2u);
  EXPECT_EQ(log.CountContaining("device-1"), 0u) << "the device id is never logged";
}

// The caller sees NotAuthenticated, the refusal of its own call, and not the ConnectionError that
// ended the login.
TEST_F(ReloginTest, AFailedNewLoginGivesEveryWaitingCallItsOwnError) {
  LogIn();
  AddHint("first");
  inner.Fail("AddUserVirtualCurrency", Expired());
  inner.Fail("LoginWithAndroidDeviceID", HeadlessBackendClient::Error("ConnectionError", 0, 0));
  EXPECT_EQ(outcomes, std::vector<std::string>{"first NotAuthenticated"});
}

// With no earlier login request to repeat, the refusal goes straight to the caller.
TEST_F(ReloginTest, WithoutALoginThereIsNothingToReplay) {
  AddHint("early");
  inner.Fail("AddUserVirtualCurrency", Expired());
  EXPECT_EQ(outcomes, std::vector<std::string>{"early NotAuthenticated"});
  EXPECT_EQ(inner.CallCount("LoginWithAndroidDeviceID"), 0u);
}

}  // namespace
}  // namespace platform
