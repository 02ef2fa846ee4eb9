/*
 * Plays the app's launch against fake platform services and checks what is sent, shown and logged
 * at each stage. The fixture loads the start scene and leaves the first connection check
 * unanswered; a test then answers it, releases or fails the login, and does the same for the title
 * data and the balances. Nothing moves on by itself: an answer has to be given and, for timers and
 * scene loads, frames or seconds stepped. The path ends in the game scene, or in a stopped phase
 * with a message in the status line. Later tests cover retry waits, level counter catch-up and
 * attribution events.
 */
#include <gtest/gtest.h>

#include "backend/playfab_auth_service.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "progression/game_manager.h"
#include "scene_test_fixture.h"
#include "scenes/game_scene.h"

namespace exitrow::testing {
namespace {

using platform::ConnectionResult;
using platform::headless::HeadlessBackendClient;

// Shared start for the tests here: each begins in the start scene with one connection check sent
// and no backend call made. The helpers build the backend's answers and read what the player would
// see.
class StartUpTest : public ScenesTest {
 protected:
  void SetUp() override {
    ShipLevels(Line(kLevel1, kHints1) + Line(kLevel2, kHints2));
    // Consent answered on an earlier run: no consent popup stops game time in the game scene.
    platform.ads.SetConsent(true);
    // Levels and consent have to be in place before this load, since the scene starts working from
    // them in the frame that follows.
    ASSERT_TRUE(engine.LoadScene(StartScene::kBuildIndex));
    StepFrame();
    // Taken once and used for the whole test: the controller outlives the start scene, so the
    // pointer still holds after the game scene has loaded.
    main = MainManager::instance;
    ASSERT_NE(main, nullptr);
  }

  // With nullopt the answer still carries a profile, but its list of locations is empty. A test
  // that needs no profile at all has to reset InfoResultPayload itself.
  static platform::LoginResult Login(std::optional<std::string> country = std::string("DE")) {
    platform::LoginResult result;
    result.PlayFabId = "ABC123";
    platform::PlayerProfileModel profile;
    if (country) profile.Locations.push_back({country, std::nullopt, std::nullopt});
    result.InfoResultPayload = platform::GetPlayerCombinedInfoResultPayload{profile};
    return result;
  }
  // Only "LV" varies. At the default of 1, with no progress saved on the device, the counter has
  // nothing to catch up, so no currency change joins the pending calls.
  static platform::GetUserInventoryResult Balances(int level = 1) {
    return {{{"DM", 0}, {"LV", level}, {"HT", 3}, {"HU", 0}, {"SL", 2}, {"RV", 0}, {"SD", 0}}};
  }
  // Connection working, device logged in: the title data and the balances are asked for.
  void ConnectAndLogIn(const platform::LoginResult& result = Login()) {
    // A failed ASSERT leaves this helper only, not the test that called it; the test's own checks
    // on pending calls then fail as well.
    ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
    StepFrame();
    platform.backend.Release("LoginWithAndroidDeviceID", result);
    StepFrame();
  }
  // Readable only while the start scene is loaded, because the image goes with it. The scale is 0
  // to 1, so the 80 at which the game scene loads is 0.8 here.
  float Bar() const { return main->image->fillAmount(); }
  // Gives an empty string once the text has gone with the start scene, so tests can ask at any
  // time without reaching through a dead reference.
  std::string Status() const { return main->settings.statusText ? main->settings.statusText->text : std::string(); }
  const std::string& ActiveScene() { return engine.ActiveScene().name(); }
  // Null after the start scene is gone; tests that call activeSelf() on it must still be in that
  // scene.
  eng::GameObject* NetworkMenu() const { return main->networkMenu.Get(); }

  MainManager* main = nullptr;
};

TEST_F(StartUpTest, NothingHappensUntilAWorkingConnectionThenTheDeviceLogsInSilently) {
  EXPECT_EQ(platform.internet.Checks(), 1);
  // The device must not log in before the connection is known to work, so the backend has no call
  // waiting yet.
  EXPECT_EQ(platform.backend.Pending(), 0u);
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
  StepFrame();
  EXPECT_TRUE(log.Contains("Internet : Working"));
  EXPECT_TRUE(main->isInitialized());
  EXPECT_EQ(platform.ads.InitializeCalls(), 1);
  ASSERT_NE(platform.attribution.Tenjin(""), nullptr);
  EXPECT_EQ(platform.attribution.Tenjin("")->Connects(), 1);
  ASSERT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"LoginWithAndroidDeviceID"}));
  const auto& request = platform.backend.PendingRequest<platform::LoginWithAndroidDeviceIDRequest>();
  EXPECT_EQ(request.AndroidDeviceId, platform.app.DeviceId());
  EXPECT_EQ(request.AndroidDevice, platform.app.DeviceModel());
  EXPECT_EQ(request.OS, platform.app.OperatingSystem());
  EXPECT_TRUE(request.CreateAccount);
  ASSERT_TRUE(request.InfoRequestParameters && request.InfoRequestParameters->ProfileConstraints);
  // The country is read from the profile's locations, so the request must ask for both the profile
  // and its locations; without either the login would succeed but bring no country.
  EXPECT_TRUE(request.InfoRequestParameters->GetPlayerProfile);
  EXPECT_TRUE(request.InfoRequestParameters->ProfileConstraints->ShowLocations);
  EXPECT_FALSE(request.InfoRequestParameters->ProfileConstraints->ShowDisplayName);
  // The ad layer's readiness shows the banner.
  EXPECT_TRUE(platform.ads.CompleteInitialization());
  StepFrame();
  EXPECT_TRUE(platform.ads.BannerVisible());
}

// Title data first or balances first: the bar shows each share and the game scene loads at 80.
class AnswerOrderTest : public StartUpTest, public ::testing::WithParamInterface<bool> {};

// Title data is worth 0.3 of the bar and balances 0.6. Either alone stays under 0.8, and both
// together make 0.9, which lets the game scene load whichever came first.
TEST_P(AnswerOrderTest, EitherOrderFillsTheBarAndLoadsTheGameScene) {
  const bool titleFirst = GetParam();
  ConnectAndLogIn();
  EXPECT_TRUE(log.Contains("Player's country: DE"));
  EXPECT_EQ(main->playerCountryCode, "DE");
  ASSERT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"GetTitleData", "GetUserInventory"}));
  const auto title = [&] {
    platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  };
  const auto balances = [&] { platform.backend.Release("GetUserInventory", Balances()); };
  titleFirst ? title() : balances();
  // Three frames are as many as the scene change is given below, so a load started too early would
  // show up in the scene name.
  StepFrames(3);
  EXPECT_FLOAT_EQ(Bar(), titleFirst ? 0.3f : 0.6f);
  EXPECT_EQ(main->Phase(), titleFirst ? StartUpPhase::AwaitingBalances : StartUpPhase::AwaitingTitleData);
  EXPECT_EQ(ActiveScene(), "Start") << "one share alone is below 80";
  titleFirst ? balances() : title();
  // Read before another frame is stepped: the bar is full enough now, and the coming scene change
  // takes the image away.
  EXPECT_FLOAT_EQ(Bar(), 0.9f);
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Game");
  EXPECT_NE(GameManager::instance, nullptr);
  EXPECT_EQ(MainManager::instance, main) << "the app-wide controller came along";
}

INSTANTIATE_TEST_SUITE_P(StartUp, AnswerOrderTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "TitleDataFirst" : "BalancesFirst"; });

// The menu, the bar and the status line go with the start scene, while this controller and its
// connection checks go on in the game scene: a later check must not reach for them (it once wrote
// into whatever the game scene had put in their place, and the game's camera went dark).
TEST_F(StartUpTest, ChecksAfterTheGameSceneLoadedLeaveTheGameSceneAlone) {
  ConnectAndLogIn();
  platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  platform.backend.Release("GetUserInventory", Balances());
  StepFrames(3);
  ASSERT_EQ(ActiveScene(), "Game");
  EXPECT_EQ(NetworkMenu(), nullptr);
  EXPECT_EQ(Status(), "");
  const eng::Camera* camera = engine.MainCamera();
  ASSERT_NE(camera, nullptr);
  // One failing and one working result, because the first would bring the network menu up and the
  // second would put it away; both paths must cope with the menu being gone.
  for (const ConnectionResult result : {ConnectionResult::WebsiteUnreachable, ConnectionResult::Working}) {
    // Just past the three seconds between checks, so that a new check is waiting to be answered.
    StepSeconds(3.1);
    ASSERT_TRUE(platform.internet.AnswerNext(result));
    StepFrame();
  }
  EXPECT_EQ(engine.MainCamera(), camera);
  EXPECT_EQ(Status(), "");
}

TEST_F(StartUpTest, OfflineAtLaunchShowsTheNetworkMenuAndRecoversOnceOnline) {
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::NetworkCardDisabled));
  StepFrame();
  EXPECT_TRUE(NetworkMenu()->activeSelf());
  EXPECT_EQ(Status(), "No internet connection. Waiting for it\u2026");
  EXPECT_FALSE(main->isInitialized());
  // Brackets the three-second wait: no check after 2.9 seconds, exactly one after 3.1.
  StepSeconds(2.9);
  EXPECT_FALSE(log.Contains("Check Internet"));
  StepSeconds(0.2);
  EXPECT_EQ(log.Count("Check Internet"), 1);
  int raised = 0;
  MainManager::OnInternetLoaded.AddListener([&](ConnectionResult) { ++raised; });
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::WebsiteUnreachable));
  StepFrame();
  EXPECT_EQ(raised, 1) << "a re-check raises the event; the first check did not";
  StepSeconds(3.1);
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
  StepFrame();
  EXPECT_FALSE(NetworkMenu()->activeSelf());
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 1u);
  // A later drop and return does not log in again.
  StepSeconds(3.1);
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::WebsiteUnreachable));
  StepSeconds(3.1);
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
  StepFrame();
  // The first login is still unanswered here, so the count also shows that a returning connection
  // does not send a second one beside it.
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 1u);
  EXPECT_EQ(platform.ads.InitializeCalls(), 1);
}

TEST_F(StartUpTest, TheMonitorKeepsExactlyOnePendingCheck) {
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::WebsiteUnreachable));
  StepFrame();
  // Two quick retries from the popup.
  main->CheckInternetState();
  main->CheckInternetState();
  // Both retries went out at once, hence two answers. Together with the first failure, three
  // results have now each called for a later check.
  EXPECT_EQ(platform.internet.AnswerAll(ConnectionResult::WebsiteUnreachable), 2);
  StepFrame();
  const int before = platform.internet.Checks();
  StepSeconds(3.1);
  // If every failed result kept its own timer the count would rise by 3; a rise of 1 shows that
  // they share one.
  EXPECT_EQ(platform.internet.Checks(), before + 1);
}

// A login with no locations, or (for an account that already existed) no profile at all.
class LoginWithoutCountryTest : public StartUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginWithoutCountryTest, GoesOnWithoutACountry) {
  // A marker value: finding it unchanged afterwards proves that the missing country left the field
  // alone rather than clearing it.
  main->playerCountryCode = "ZZ";
  platform::LoginResult result = Login(std::nullopt);
  if (!GetParam()) result.InfoResultPayload.reset();
  ConnectAndLogIn(result);
  EXPECT_TRUE(log.Contains("Country information is not available."));
  EXPECT_EQ(main->playerCountryCode, "ZZ");
  EXPECT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"GetTitleData", "GetUserInventory"}));
}

INSTANTIATE_TEST_SUITE_P(StartUp, LoginWithoutCountryTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "NoLocations" : "NoProfile"; });

TEST_F(StartUpTest, ANewPlayerLogsInOnceMoreForTheCountry) {
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
  StepFrame();
  // The answer for a new account holds no profile here, so the country can only come from a second
  // login.
  platform::LoginResult created;
  created.NewlyCreated = true;
  platform.backend.Release("LoginWithAndroidDeviceID", created);
  StepFrame();
  // Title data and balances are held back until the second login answers; asking now would ask for
  // them twice.
  EXPECT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"LoginWithAndroidDeviceID"}));
  platform.backend.Release("LoginWithAndroidDeviceID", Login("GB"));
  StepFrame();
  EXPECT_EQ(main->playerCountryCode, "GB");
  EXPECT_EQ(log.Count("Player's country: GB"), 1);
  EXPECT_EQ(platform.backend.CallCount("GetTitleData"), 1u);
}

// Which login failures are tried again, after how long, and which stop with what the player reads.
struct LoginFailure {
  const char* name;
  int code;
  int http;
  // Seconds the server asks the client to wait; 0 when it names no delay, and then the first wait
  // is 1 second.
  int retryAfter;
  double firstWait;  // 0: not tried again
  const char* status;
};

class LoginFailureTest : public StartUpTest, public ::testing::WithParamInterface<LoginFailure> {};

TEST_P(LoginFailureTest, RetriesOnlyWhatCanPass) {
  const LoginFailure& c = GetParam();
  ASSERT_TRUE(platform.internet.AnswerNext(ConnectionResult::Working));
  StepFrame();
  auto error = HeadlessBackendClient::Error(c.name, c.code, c.http);
  error.retryAfterSeconds = c.retryAfter;
  platform.backend.Fail("LoginWithAndroidDeviceID", error);
  StepFrame();
  EXPECT_TRUE(log.Contains("LoginWithAndroidDeviceID failed."));
  EXPECT_EQ(Status(), c.status);
  EXPECT_EQ(main->Phase(), c.firstWait == 0 ? StartUpPhase::Stopped : StartUpPhase::LoggingIn);
  if (c.firstWait == 0) {
    EXPECT_TRUE(log.Contains(std::string("Login refused (") + c.name + "): not trying again."));
    // Far longer than the longest first wait in the table, 7 seconds, so a retry that was merely
    // late would be caught.
    StepSeconds(60);
    EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 1u);
    return;
  }
  // Steps to just short of the wait and then just past it: for the row with 7 seconds, no second
  // call at 6.9 and one at 7.1.
  StepSeconds(c.firstWait - 0.1);
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 1u);
  StepSeconds(0.2);
  ASSERT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 2u);
  // The wait grows: twice the first after a second failure.
  platform.backend.Fail("LoginWithAndroidDeviceID", HeadlessBackendClient::Error("ConnectionError", 0, 0));
  // The second wait is 2 seconds in every retried row, also where the server had asked for 7: that
  // delay applied to its own failure and is not what gets doubled.
  StepSeconds(1.9);
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 2u);
  StepSeconds(0.2);
  EXPECT_EQ(platform.backend.CallCount("LoginWithAndroidDeviceID"), 3u);
  platform.backend.Release("LoginWithAndroidDeviceID", Login());
  StepFrame();
  EXPECT_EQ(Status(), "Loading\u2026");
}

constexpr const char* kTryingAgain = "Cannot reach the game server. Trying again\u2026";
INSTANTIATE_TEST_SUITE_P(
    StartUp, LoginFailureTest,
    ::testing::Values(LoginFailure{"ConnectionError", 0, 0, 0, 1, kTryingAgain},
                      LoginFailure{"ServiceUnavailable", 1123, 503, 0, 1, kTryingAgain},
                      LoginFailure{"APIClientRequestRateLimitExceeded", 1199, 429, 7, 7, kTryingAgain},
                      LoginFailure{"InvalidTitleId", 1004, 400, 0, 0,
                                   "The game server does not know this game. Please update the game."},
                      LoginFailure{"PlayerCreationDisabled", 22000, 400, 0, 0,
                                   "The game server does not take new players at the moment."},
                      LoginFailure{"RequestViewConstraintParamsNotAllowed", 1303, 400, 0, 0,
                                   "The game server refuses the player profile this game asks for."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartUpTest, ALoadThatKeepsFailingSaysSoAndARefusalStops) {
  ConnectAndLogIn();
  // Answered first so that title data is the only call left, which the exact list of pending names
  // in the loop relies on.
  platform.backend.Release("GetUserInventory", Balances());
  for (int failure = 1; failure <= 3; ++failure) {
    ASSERT_EQ(platform.backend.PendingNames(), (std::vector<std::string>{"GetTitleData"})) << failure;
    platform.backend.Fail("GetTitleData", HeadlessBackendClient::Error("InternalServerError", 1110, 500));
    StepFrame();
    EXPECT_EQ(Status(), failure < 3 ? "Loading\u2026" : "The game server is not answering. Still trying\u2026");
    // Steps 2, 4 and 8 seconds, a growing time for a growing wait. The retry must be pending by
    // then, or the next round's list of names, or the release after the loop, fails.
    StepSeconds(1 << failure);
  }
  platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartUpTest, BalancesRefusedByTheServerStopTheStartUpWithAPlainMessage) {
  ConnectAndLogIn();
  platform.backend.Fail("GetUserInventory", HeadlessBackendClient::Error("LegacyEconomyDisabled", 4016, 400));
  StepFrame();
  EXPECT_EQ(Status(), "The game server does not keep this game's balances.");
  EXPECT_EQ(log.CountContaining("LegacyEconomyDisabled"), 1u) << "the refusal names the error";
  EXPECT_EQ(main->Phase(), StartUpPhase::Stopped);
  // A refusal is final: a minute passes and the balances are not asked for again.
  StepSeconds(60);
  EXPECT_EQ(platform.backend.CallCount("GetUserInventory"), 1u);
}

// A win whose "LV" change was lost: the device saved the next level, the backend did not.
TEST_F(StartUpTest, TheLevelCounterCatchesUpWithTheSavedProgressOnce) {
  // The device's side of the mismatch, saved before the balances arrive. With 5 here and 3 from
  // the backend, the change to send is 5 - 3 = 2.
  platform.store.SetInt("Mode_0", 5);
  ConnectAndLogIn();
  platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
  platform.backend.Release("GetUserInventory", Balances(3));
  StepFrame();
  ASSERT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 1u);
  const auto& change =
      platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>("AddUserVirtualCurrency");
  EXPECT_EQ(change.VirtualCurrency, "LV");
  EXPECT_EQ(change.Amount, 2);
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Start") << "the game scene waits for the counter it reads";
  EXPECT_EQ(main->Phase(), StartUpPhase::CatchingUpAfterTitleData);
  // A drop followed by a working connection makes the controller read the balances again, which
  // gives each step below a fresh GetUserInventory to answer.
  const auto reconnect = [&] {
    main->NetworkInitialized(ConnectionResult::WebsiteUnreachable);
    main->NetworkInitialized(ConnectionResult::Working);
  };
  // Balances read again while the change is unanswered: nothing more is sent.
  reconnect();
  platform.backend.Release("GetUserInventory", Balances(3));
  StepFrame();
  // Still one call: sending another 2 on top of the unanswered 2 would take the counter from 3 to
  // 7 instead of 5.
  EXPECT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 1u);
  // A read sent before the change's answer may come back after it without it.
  reconnect();
  // A connection error does not tell whether the backend applied the change, so it must neither
  // block the game scene nor be taken as a reason to send again.
  platform.backend.Fail("AddUserVirtualCurrency", HeadlessBackendClient::Error("ConnectionError", 0, 0));
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "Game") << "a lost answer does not hold the start-up";
  platform.backend.Release("GetUserInventory", Balances(3));
  StepFrame();
  EXPECT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 1u) << "a read from before the answer";
  // A read sent after it decides, from what the backend holds.
  reconnect();
  // Backend and device now agree, 5 - 5 = 0, so there is nothing to send.
  platform.backend.Release("GetUserInventory", Balances(5));
  StepFrame();
  EXPECT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 1u) << "the change had been applied";
  reconnect();
  // One short again, and this read was sent after the last change was answered, so it counts: 5 -
  // 4 = 1 goes out.
  platform.backend.Release("GetUserInventory", Balances(4));
  StepFrame();
  ASSERT_EQ(platform.backend.CallCount("AddUserVirtualCurrency"), 2u) << "a later win's change was lost";
  EXPECT_EQ(platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>("AddUserVirtualCurrency").Amount,
            1);
}

TEST_F(StartUpTest, MilestoneEventsOfAWonLevel) {
  ConnectAndLogIn();
  using platform::headless::AttributionEvent;
  struct Case {
    int level;
    std::vector<AttributionEvent> events;
  };
  // Level 30 has no events, so being a multiple of ten is not enough. Level 10000 brings a third
  // event, whose name carries 9990 rather than the level won.
  const Case cases[] = {
      {9,
       {{"tenjin", "level_9_completed", std::string("9")}, {"singular", "level_9_completed_plumvesk", std::nullopt}}},
      {10,
       {{"tenjin", "level_10_completed", std::string("10")},
        {"singular", "level_10_completed_plumvesk", std::nullopt}}},
      {11, {}},
      {30, {}},
      {10000,
       {{"tenjin", "level_10000_completed", std::string("10000")},
        {"singular", "level_10000_completed_plumvesk", std::nullopt},
        {"singular", "level_9990_plumvesk", std::nullopt}}},
  };
  for (const Case& c : cases) {
    // Clears what connecting and the previous case recorded, so the list compared belongs to this
    // level alone.
    platform.attribution.ClearEvents();
    main->SendTenjinEvents(c.level);
    EXPECT_EQ(platform.attribution.Events(), c.events) << c.level;
  }
}

TEST_F(StartUpTest, ResumingConnectsTheAttributionClientAgain) {
  // The connection check from the fixture is still unanswered, so the single connect counted below
  // comes from resuming and not from the initialisation.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  ASSERT_NE(platform.attribution.Tenjin(""), nullptr);
  EXPECT_EQ(platform.attribution.Tenjin("")->Connects(), 1) << "also before the first initialisation";
}

}  // namespace
}  // namespace exitrow::testing
