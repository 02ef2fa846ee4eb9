/*
 * Exercises the headless services that tests run against. HeadlessPlatform installs its own set
 * for global access and puts the previous set back when destroyed, so instances have to nest. The
 * web views and the ad layer do nothing by themselves: the test raises page events, completes the
 * initialisation and finishes videos by hand.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include "platform/key_value_store.h"

namespace platform {
namespace {

TEST(HeadlessPlatform, InstallsEveryFacilityForItsLifetimeAndRestoresThePrevious) {
  // Needs a moment when no HeadlessPlatform is alive; access then throws and gives no null
  // reference.
  EXPECT_THROW(Store(), std::logic_error) << "nothing is installed outside a fixture";
  {
    headless::HeadlessPlatform outer;
    {
      headless::HeadlessPlatform inner;
      Store().SetInt("Music", 1);
      EXPECT_EQ(inner.store.GetInt("Music"), 1);
      EXPECT_EQ(&Backend(), &inner.backend);
    }
    EXPECT_EQ(&Store(), &outer.store);
    // "Music" went into the inner platform's own store, so nothing of it shows up in the outer
    // one.
    EXPECT_FALSE(outer.store.HasKey("Music"));
    const Services& current = Services::Current();
    // Casting to const void* lets unrelated pointer types share one list. A service added later is
    // not checked until it is listed here.
    for (const void* service :
         {static_cast<const void*>(current.keyValueStore), static_cast<const void*>(current.textResources),
          static_cast<const void*>(current.backendClient), static_cast<const void*>(current.internetChecker),
          static_cast<const void*>(current.adLayer), static_cast<const void*>(current.attribution),
          static_cast<const void*>(current.webViews), static_cast<const void*>(current.androidBridge),
          static_cast<const void*>(current.audioOutput), static_cast<const void*>(current.httpClient),
          static_cast<const void*>(current.files), static_cast<const void*>(current.app),
          static_cast<const void*>(current.wallClock)}) {
      EXPECT_NE(service, nullptr);
    }
  }
  EXPECT_THROW(App(), std::logic_error);
}

TEST(HeadlessWebViews, HistoryBackStepsAndClosingAreTracked) {
  headless::HeadlessWebViews views;
  std::unique_ptr<WebView> view = views.Create();
  headless::HeadlessWebView* open = views.Last();
  ASSERT_EQ(open, view.get());
  std::vector<std::string> started;
  WebViewCallbacks callbacks;
  callbacks.onStarted = [&](const std::string& url) { started.push_back(url); };
  view->Init(std::move(callbacks), {});
  for (const char* page : {"https://a", "https://b", "https://c"}) view->Load(page);
  open->RaiseStarted("https://c");
  // Three loads raised no event; the single entry comes from RaiseStarted.
  EXPECT_EQ(started, std::vector<std::string>{"https://c"});
  int steps = 0;
  // Three loads leave two pages behind the current one: c to b, b to a, then CanGoBack is false.
  while (view->CanGoBack()) {
    view->GoBack();
    ++steps;
  }
  EXPECT_EQ(steps, 2);
  view.reset();
  // Destroying the view clears Last(), and `open` must not be used from here on; Created() keeps
  // its count.
  EXPECT_EQ(views.Last(), nullptr);
  EXPECT_EQ(views.Created(), 1);

  views.SetAvailable(false);
  EXPECT_EQ(views.Create(), nullptr);
}

TEST(HeadlessAdLayer, InitialisesOnceAndEveryVideoReportsOnce) {
  headless::HeadlessAdLayer ads;
  int ready = 0;
  ads.Initialize([&] { ++ready; });
  // The second callback is dropped: had it run as well, `ready` would be 101.
  ads.Initialize([&] { ready += 100; });
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(ads.CompleteInitialization());
  EXPECT_FALSE(ads.CompleteInitialization());
  EXPECT_EQ(ready, 1);

  std::vector<bool> outcomes;
  ads.ShowRewardedVideo([&](bool completed) { outcomes.push_back(completed); });
  // A video without a callback still takes its turn, so the `false` of the third finish reaches
  // the third video.
  ads.ShowRewardedVideo(nullptr);
  ads.ShowRewardedVideo([&](bool completed) { outcomes.push_back(completed); });
  EXPECT_TRUE(ads.FinishNextVideo(true));
  EXPECT_TRUE(ads.FinishNextVideo(true));
  EXPECT_TRUE(ads.FinishNextVideo(false));
  EXPECT_FALSE(ads.FinishNextVideo(true));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace platform
