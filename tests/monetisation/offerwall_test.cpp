// The web offerwalls, the Youmi offerwall and the Singular components over the headless platform.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "monetisation/main.h"
#include "monetisation/singular_manager.h"
#include "monetisation/web_view_offer_wall.h"
#include "monetisation/youmi_sdk.h"
#include "monetisation/youmi_sdk_manager.h"
#include "platform/headless/fake_youmi_library.h"
#include "platform/headless/headless_platform.h"
#include "platform/no_android_bridge.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

using platform::headless::AttributionEvent;

// Gives the tests a scene with a headless platform whose settings and device id are in place
// before any component exists. The expected addresses are built from these values, so changing one
// here means changing the strings in the tests too.
class OfferWallTest : public SceneFixture {
 protected:
  OfferWallTest() {
    platform.settings.Set("OFFERWALL_BITLABS_HOST", "web.bitlabs.test");
    platform.settings.Set("OFFERWALL_BITLABS_TOKEN", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    platform.settings.Set("OFFERWALL_TOROX_HOST", "torox.test");
    platform.settings.Set("OFFERWALL_TOROX_APP_ID", "12345");
    platform.settings.Set("OFFERWALL_TOROX_PLACEMENT_ID", "67890");
    platform.settings.Set("OFFERWALL_AYET_HOST", "ayet.test");
    platform.settings.Set("OFFERWALL_AYET_ID", "24680");
    platform.settings.Set("YOUMI_APP_ID", "7654321");
    platform.android.InstallDevice("a1b2c3d4e5f60718");
  }
  // The SDK keeps static state, which would carry over into the next test. This body runs before
  // the members are destroyed, so the platform still exists during the reset.
  ~OfferWallTest() override { YoumiSDK::Reset(); }

  // Builds a wall with its three panels assigned and switched off, then steps one frame so that
  // the wall has started when the caller gets it. Tests that need another screen, device or
  // platform must set it up before this call.
  WebViewOfferWall* MakeWall() {
    WebViewOfferWall* wall = nullptr;
    Build([&] {
      wall = Add<WebViewOfferWall>("OfferWall");
      wall->whitePanel = Create("WhitePanel");
      wall->slider = Create("Slider");
      wall->exitButton = Create("ExitButton");
      for (eng::GameObject* o : {wall->whitePanel, wall->slider, wall->exitButton}) o->SetActive(false);
    });
    StepFrame();
    return wall;
  }
  bool PanelsShown(const WebViewOfferWall& wall) const {
    return wall.whitePanel->activeSelf() && wall.slider->activeSelf() && wall.exitButton->activeSelf();
  }
  // Not the opposite of PanelsShown: when only some panels are active both return false, so a
  // half-switched state fails either check.
  bool PanelsHidden(const WebViewOfferWall& wall) const {
    return !wall.whitePanel->activeSelf() && !wall.slider->activeSelf() && !wall.exitButton->activeSelf();
  }

  platform::headless::HeadlessPlatform platform;
};

TEST_F(OfferWallTest, AddressesCarryThePlayersIdPercentEncoded) {
  struct Case {
    const char* userId;
    std::string bitlabs, torox, ayet;
  };
  const Case cases[] = {
      {"a1b2c3d4e5f60718", "https://web.bitlabs.test/?uid=a1b2c3d4e5f60718&token=0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
       "https://torox.test/ifr/show/12345/a1b2c3d4e5f60718/67890",
       "https://ayet.test/offers/web_offerwall/24680?external_identifier=a1b2c3d4e5f60718"},
      // An id can never add a query key or a path step.
      {"x&token=evil/../#",
       "https://web.bitlabs.test/?uid=x%26token%3Devil%2F..%2F%23&token=0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
       "https://torox.test/ifr/show/12345/x%26token%3Devil%2F..%2F%23/67890",
       "https://ayet.test/offers/web_offerwall/24680?external_identifier=x%26token%3Devil%2F..%2F%23"},
  };
  // The address functions are static and need no wall, only the settings made by the fixture. In
  // the second id the characters & = / # become %26 %3D %2F %23 while the dots stay, so the id
  // remains a single value or path step.
  for (const Case& c : cases) {
    EXPECT_EQ(WebViewOfferWall::BitlabsUrl(c.userId), c.bitlabs);
    EXPECT_EQ(WebViewOfferWall::ToroxUrl(c.userId), c.torox);
    EXPECT_EQ(WebViewOfferWall::AyetUrl(c.userId), c.ayet);
  }
}

TEST_F(OfferWallTest, MarginsLeaveTheNotchAndTheBars) {
  struct Case {
    int height, safe, top;
  };
  // The expected values fit the height outside the safe area plus a 120th of the screen height,
  // rounded down: 80 + 20 = 100, 0 + 16 = 16 and 0 + 8 = 8.
  for (const Case& c : {Case{2400, 2320, 100}, Case{1920, 1920, 16}, Case{1000, 1000, 8}}) {
    EXPECT_EQ(WebViewOfferWall::TopMargin(c.height, c.safe), c.top) << c.height << " " << c.safe;
  }
  // Set before the wall is made and opened. 80 of the 2400 lie outside the safe area, which is the
  // first case of the table above.
  platform.app.SetScreen(1080, 2400);
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 1080, 2320});
  WebViewOfferWall* wall = MakeWall();
  EXPECT_TRUE(log.Contains("user id: a1b2\u2026(16 chars)")) << "the id is not logged whole";
  wall->ShowBitlabsOfferWall();
  platform::headless::HeadlessWebView* view = platform.webViews.Last();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(PanelsShown(*wall));
  EXPECT_TRUE(log.Contains("Webview top margin is 100"));
  // The logged 100 is not itself passed on: on this screen the view gets 150 and 200.
  EXPECT_EQ(view->Margins(), (platform::headless::WebViewMargins{0, 150, 0, 200, false}));
  EXPECT_TRUE(view->Visible());
  EXPECT_TRUE(view->AlertDialogsEnabled());
  wall->StartWebView("https://example.test/a b/c d");
  // Spaces are encoded, but the scheme and slashes stay as they are, unlike in a player id, where
  // a slash is encoded too.
  EXPECT_EQ(platform.webViews.Last()->Loads().back(), "https://example.test/a%20b/c%20d");
}

TEST_F(OfferWallTest, ALoadErrorHandsTheLastStartedPageToTheSystem) {
  WebViewOfferWall* wall = MakeWall();
  wall->ShowAyetOfferWall();
  platform::headless::HeadlessWebView* view = platform.webViews.Last();
  ASSERT_NE(view, nullptr);
  // No page has started yet, so there is no address to hand over and the error must not close the
  // view.
  view->RaiseError("before any page");
  EXPECT_NE(wall->CurrentWebView(), nullptr) << "nothing has started: the view stays";
  view->RaiseStarted("https://ayet.test/offers/1");
  view->RaiseStarted("about:blank");
  view->RaiseStarted("");
  // Neither the blank page nor the empty address replaces the remembered one; otherwise the error
  // below would open a useless page in the system.
  EXPECT_EQ(wall->lastUrlRedirection, "https://ayet.test/offers/1");
  // From here on the error has three effects: the remembered page goes out as a VIEW intent, the
  // view is closed and the panels stay up until the exit button is clicked.
  view->RaiseError("net::ERR_UNKNOWN_URL_SCHEME");
  EXPECT_EQ(platform.android.StartedActivities(),
            std::vector<std::string>{"Intent { act=\"android.intent.action.VIEW\" dat=https://ayet.test/offers/1 }"});
  EXPECT_TRUE(log.Contains("Back exiting webview"));
  EXPECT_EQ(wall->CurrentWebView(), nullptr);
  EXPECT_TRUE(PanelsShown(*wall)) << "until the exit button";
  wall->OnClickExitButton();
  EXPECT_TRUE(PanelsHidden(*wall));
}

TEST_F(OfferWallTest, TheBackKeyStepsBackThroughThePagesThenCloses) {
  WebViewOfferWall* wall = MakeWall();
  // The key is pressed before any view exists, so the wall must not react or log.
  PressBack();
  StepFrame();
  EXPECT_FALSE(log.Contains("Back Android btn was clicked")) << "no view was ever opened";
  wall->ShowToroxOfferWall();
  platform::headless::HeadlessWebView* view = platform.webViews.Last();
  // The wall's own page and these two make a history of three pages.
  view->Load("https://torox.test/2");
  view->Load("https://torox.test/3");
  // A frame follows each press because the wall reacts to the key during a frame. Presses one and
  // two go back from page 3 to 2 and from 2 to 1; the third finds nothing to go back to and closes
  // the view.
  for (int press = 1; press <= 3; ++press) {
    PressBack();
    StepFrame();
  }
  EXPECT_EQ(log.Count("Back Android btn was clicked"), 3);
  EXPECT_EQ(log.Count("Back in webview"), 2);
  EXPECT_EQ(log.Count("Back exiting webview"), 1);
  EXPECT_EQ(wall->CurrentWebView(), nullptr);
  // Leaving by the back key also hides the panels, whereas after a load error they wait for the
  // exit button.
  EXPECT_TRUE(PanelsHidden(*wall));
}

TEST_F(OfferWallTest, OnADesktopTheWallOpensInTheSystemBrowser) {
  // The engine and the platform each hold their own idea of the platform, so both are switched,
  // and before the wall starts.
  engine.GetApp().platform = eng::RuntimePlatform::Desktop;
  platform.app.SetPlatform(eng::RuntimePlatform::Desktop);
  platform.app.SetDevice("Desktop", "Linux", "0123456789abcdef0123456789abcdef");
  WebViewOfferWall* wall = MakeWall();
  wall->ShowBitlabsOfferWall();
  // The player id is now the desktop's device id, not the Android id installed by the fixture.
  EXPECT_EQ(platform.app.OpenedUrls(),
            std::vector<std::string>{WebViewOfferWall::BitlabsUrl("0123456789abcdef0123456789abcdef")});
  // The browser replaces the web view, so none may be created even for a moment.
  EXPECT_EQ(platform.webViews.Created(), 0);
}

TEST_F(OfferWallTest, YoumiOpensOnlyOnceInitialised) {
  // Set up on the bridge before the manager's first frame, since the manager looks for the library
  // when it starts.
  platform::headless::FakeYoumiLibrary youmi(platform.android);
  YoumiSDK* sdk = Add<YoumiSDK>("YoumiSDK");
  YoumiSDKManager* manager = nullptr;
  // Before the manager starts, the control does nothing and says nothing.
  sdk->ShowOfferWall("someone");
  // The SDK component alone is not enough: without the manager's initialisation no offerwall call
  // gets as far as its log line.
  EXPECT_EQ(log.CountContaining("Current Application"), 0u);
  manager = Add<YoumiSDKManager>("YoumiSDKManager");
  // This frame starts the manager, which initialises the library once with the app id from the
  // settings.
  StepFrame();
  EXPECT_EQ(youmi.Calls().initAppIds, std::vector<std::string>{"7654321"});
  EXPECT_EQ(log.CountContaining("Youmi instance: "), 1u);
  // Takes no id: the manager passes the device's own, as the recorded call shows.
  manager->ShowOfferWall();
  EXPECT_EQ(youmi.Calls().offerwallUserIds, std::vector<std::string>{"a1b2c3d4e5f60718"});
  EXPECT_EQ(log.CountContaining("Current Application: "), 1u);
  // A second bridge component removes itself; the first stays.
  Add<YoumiSDK>("YoumiSDK2");
  StepFrame();
  // Checked after a frame, by which time the second object has gone. It must not have taken over
  // or cleared the shared Instance on its way out.
  EXPECT_EQ(YoumiSDK::Instance, sdk);
  EXPECT_EQ(engine.Find("YoumiSDK2"), nullptr);
}

TEST_F(OfferWallTest, WithoutTheLibraryYoumiStaysUninitialisedAndItsControlDoesNothing) {
  // Declared before the scoped services that point to it, so it is destroyed after them.
  platform::NoAndroidBridge none;
  platform::Services services = platform::Services::Current();
  // Only the bridge is swapped; the copy keeps the other headless services.
  services.androidBridge = &none;
  platform::ScopedServices scoped(services);
  Add<YoumiSDK>("YoumiSDK");
  YoumiSDKManager* manager = Add<YoumiSDKManager>("YoumiSDKManager");
  StepFrame();
  // The bridge throws on each lookup, yet neither the frame above nor the call below may let that
  // exception out. The instance just stays null.
  EXPECT_EQ(YoumiSDK::youmiInstance, nullptr);
  manager->ShowOfferWall();
  EXPECT_EQ(log.CountContaining("Current Application"), 0u);
}

TEST_F(OfferWallTest, SingularLevelListAndLinkHandler) {
  SingularManager* singular = Add<SingularManager>("SingularManager");
  Add<Main>("Main");
  StepFrame();
  EXPECT_EQ(SingularManager::Instance(), singular);
  EXPECT_TRUE(platform.attribution.HeadlessSingular().HasLinkHandler());
  // An empty link must be accepted by the handler.
  EXPECT_TRUE(platform.attribution.HeadlessSingular().ResolveLink({}));
  struct Case {
    int level;
    std::vector<AttributionEvent> events;
  };
  // Not each level is reported: 11 sends nothing, 10 sends one event and 12 sends two, in this
  // order.
  const Case cases[] = {
      {12, {{"singular", "level_12_completed", std::nullopt}, {"singular", "Level_2", std::nullopt}}},
      {10, {{"singular", "level_10_completed", std::nullopt}}},
      {11, {}},
  };
  for (const Case& c : cases) {
    // Events pile up across calls, so the list is emptied to let each case see only its own.
    platform.attribution.ClearEvents();
    singular->LevelCompleted(c.level);
    EXPECT_EQ(platform.attribution.Events(), c.events) << c.level;
  }
  EXPECT_TRUE(log.Contains("<color=cyan>(Singular)</color> level_12_completed"));
  platform.attribution.ClearEvents();
  singular->SpinWheel();
  // The name given is appended to a fixed prefix, so Gift is reported as CustomEvent_Gift.
  singular->CustomEvent("Gift");
  EXPECT_EQ(platform.attribution.Events(),
            (std::vector<AttributionEvent>{{"singular", "SpinWheel", std::nullopt},
                                           {"singular", "CustomEvent_Gift", std::nullopt}}));
}

}  // namespace
}  // namespace exitrow
