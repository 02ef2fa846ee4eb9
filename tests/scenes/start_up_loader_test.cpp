/*
 * Takes the start scene from a silent device login to the game scene by answering a fake backend's
 * pending calls by hand. The fixture loads the scene and runs one frame, after which the login
 * request is pending. A released login leads to the title data and balances requests, and only
 * both answers together open the game. Each test releases or fails a call, then steps frames or
 * seconds so that the loader can act on it.
 */
#include "scenes/start_up_loader.h"

#include <gtest/gtest.h>

#include "engine/image.h"
#include "progression/game_manager.h"
#include "scene_test_fixture.h"
#include "scenes/game_scene.h"

namespace exitrow::testing {
namespace {

class StartUpLoaderTest : public ScenesTest {
 protected:
  void SetUp() override {
    ShipLevels(Line(kLevel1, kHints1));
    ASSERT_TRUE(engine.LoadScene(StartScene::kBuildIndex));
    StepFrame();
    loader = engine.FindObjectOfType<StartUpLoader>();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use loader
    // without checking it for null.
    ASSERT_NE(loader, nullptr);
  }

  platform::LoginResult Login() const {
    platform::LoginResult result;
    result.PlayFabId = "ABC123";
    platform::PlayerProfileModel profile;
    // Only the first location field is filled; the country checks read this "DE" back from the log
    // and from MainManager.
    profile.Locations.push_back({std::string("DE"), std::nullopt, std::nullopt});
    result.InfoResultPayload = platform::GetPlayerCombinedInfoResultPayload{profile};
    return result;
  }
  platform::GetUserInventoryResult Balances() const {
    return {{{"DM", 0}, {"LV", 1}, {"HT", 3}, {"HU", 0}, {"SL", 2}, {"RV", 0}, {"SD", 0}}};
  }
  float Bar() const { return loader->loadingBar->fillAmount(); }
  const std::string& ActiveScene() { return engine.ActiveScene().name(); }

  StartUpLoader* loader = nullptr;
};

TEST_F(StartUpLoaderTest, LogsTheDeviceInSilentlyAndCreatesTheAccount) {
  ASSERT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"LoginWithAndroidDeviceID"}));
  const auto& request = platform.backend.PendingRequest<platform::LoginWithAndroidDeviceIDRequest>();
  EXPECT_EQ(request.AndroidDeviceId, platform.app.DeviceId());
  EXPECT_EQ(request.AndroidDevice, platform.app.DeviceModel());
  EXPECT_EQ(request.OS, platform.app.OperatingSystem());
  EXPECT_TRUE(request.CreateAccount);
  ASSERT_TRUE(request.InfoRequestParameters.has_value());
  EXPECT_TRUE(request.InfoRequestParameters->GetPlayerProfile);
  ASSERT_TRUE(request.InfoRequestParameters->ProfileConstraints.has_value());
  EXPECT_TRUE(request.InfoRequestParameters->ProfileConstraints->ShowLocations);
  EXPECT_FALSE(request.InfoRequestParameters->ProfileConstraints->ShowDisplayName);
}

TEST_F(StartUpLoaderTest, OpensTheGameSceneOnceTitleDataAndBalancesHaveBothCome) {
  platform.backend.Release("LoginWithAndroidDeviceID", Login());
  StepFrame();
  EXPECT_TRUE(log.Contains("Player's country: DE"));
  EXPECT_TRUE(PlayFabManager::IsLoggedIn);
  EXPECT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"GetTitleData", "GetUserInventory"}));

  // Balances are answered first although they were asked for second, since the answers may come in
  // either order. Their share alone fills the bar to 0.6 and leaves the start scene open.
  platform.backend.Release("GetUserInventory", Balances());
  StepFrames(3);
  EXPECT_FLOAT_EQ(Bar(), 0.6f);
  EXPECT_EQ(ActiveScene(), "Start");

  platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Game");
  EXPECT_NE(GameManager::instance, nullptr);
  // The app-wide controller came along from the start scene.
  ASSERT_NE(MainManager::instance, nullptr);
  EXPECT_EQ(MainManager::instance->playerCountryCode, "DE");
}

TEST_F(StartUpLoaderTest, WithOnlyOneAnswerTheLoadingScreenStays) {
  platform.backend.Release("LoginWithAndroidDeviceID", Login());
  StepFrame();
  platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  StepFrames(3);
  EXPECT_FLOAT_EQ(Bar(), 0.3f);
  EXPECT_EQ(ActiveScene(), "Start");
  // Asked again after a while; the answer then lets the game in.
  StepSeconds(loader->answerTimeoutSeconds + 0.1);
  // Only the unanswered request is repeated: balances go from one call to two, while title data,
  // already answered, stays at one.
  EXPECT_EQ(platform.backend.CallCount("GetUserInventory"), 2u);
  EXPECT_EQ(platform.backend.CallCount("GetTitleData"), 1u);
  // Two balances requests have been made and neither is answered yet. One fails and the other
  // succeeds, and the failure must not keep the good answer from opening the game.
  platform.backend.Fail("GetUserInventory", platform::headless::HeadlessBackendClient::Error("Timeout", 0, 0));
  platform.backend.Release("GetUserInventory", Balances());
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartUpLoaderTest, AFailedLoginSaysSoAndTriesAgainAFewSecondsLater) {
  platform.backend.Fail("LoginWithAndroidDeviceID",
                        platform::headless::HeadlessBackendClient::Error("ConnectionError", 0, 0, "refused"));
  StepFrame();
  EXPECT_TRUE(log.Contains("LoginWithAndroidDeviceID failed."));
  EXPECT_EQ(loader->statusText->text, "Cannot reach the game server. Trying again\u2026");
  // At 0.1 seconds short of retrySeconds there is still one call; the next 0.2 seconds pass the
  // mark and bring the second.
  StepSeconds(loader->retrySeconds - 0.1);
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 1u);
  StepSeconds(0.2);
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 2u);
}

}  // namespace
}  // namespace exitrow::testing
