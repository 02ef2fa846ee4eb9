// The app's one account: reached through the installed services, one per app, so a test or a host
// never shares it with another.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backend_fixture.h"

namespace exitrow {
namespace {

TEST(AccountTest, IsTheInstalledOneAndScopesPutThePreviousBack) {
  platform::headless::HeadlessPlatform platform;
  EXPECT_THROW(Account(), std::logic_error) << "no account installed is a wiring fault";
  PlayFabManager app;
  {
    ScopedAccount installed(app);
    EXPECT_EQ(&Account(), &app);
    EXPECT_EQ(Account().Client(), &platform.backend) << "the rest of the services stay as they were";
    PlayFabManager other;
    {
      ScopedAccount nested(other);
      EXPECT_EQ(&Account(), &other);
    }
    EXPECT_EQ(&Account(), &app);
  }
  EXPECT_THROW(Account(), std::logic_error);
}

// An answer belongs to the account that asked, whichever is installed when it arrives.
TEST_F(BackendFixture, AnAnswerGoesToTheAccountThatSentTheRequest) {
  account.AddCurrency("HT", 1);
  PlayFabManager next;
  ScopedAccount installed(next);
  int updates = 0;
  next.OnCurrencyUpdate.AddListener([&] { ++updates; });
  platform::ModifyUserVirtualCurrencyResult result;
  result.VirtualCurrency = "HT";
  result.Balance = 4;
  platform.backend.Release("AddUserVirtualCurrency", result);
  StepFrame();
  EXPECT_EQ(account.CurrencyData.at("HT"), 4);
  EXPECT_TRUE(next.CurrencyData.empty());
  EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace exitrow
