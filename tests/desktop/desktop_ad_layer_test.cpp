/*
 * Runs the desktop ad layer without a window or a real clock: tests push time forward with Advance
 * and hand it made-up SDL events, while settings go to an in-memory store. The layer posts its
 * callbacks to a main-thread queue, so an outcome or a ready signal reaches the test's variables
 * once Drain is called. Checks placed before Drain show that nothing is reported from inside the
 * call.
 */
#include "desktop_ad_layer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/headless/memory_key_value_store.h"

namespace exitrow::desktop {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class DesktopAdLayerTest : public ::testing::Test {
 protected:
  SDL_Event Press(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  // Aims at the middle of the close button; kWidth and kHeight must match the size given to
  // HandleEvent, or the press could miss.
  SDL_Event PressClose() {
    const SDL_Rect close = DesktopAdLayer::CloseButton(kWidth, kHeight);
    return Press(close.x + close.w / 2, close.y + close.h / 2);
  }
  // Starts a video whose outcome lands in `outcomes`.
  void Watch() {
    ads.ShowRewardedVideo([this](bool completed) { outcomes.push_back(completed); });
  }

  // The queue and the store come before ads, which is built from them: members are constructed in
  // this order and destroyed in reverse.
  eng::MainThreadQueue queue;
  platform::headless::MemoryKeyValueStore store;
  DesktopAdLayer ads{queue, store};
  std::vector<bool> outcomes;
};

TEST_F(DesktopAdLayerTest, AVideoWatchedToTheEndIsCompletedAndReportedInALaterFrame) {
  Watch();
  EXPECT_TRUE(ads.VideoPlaying());
  ads.Advance(4.9);
  EXPECT_TRUE(ads.VideoPlaying());
  // 4.9 + 0.2 = 5.1 seconds, so the video's end must fall between 4.9 and 5.1.
  ads.Advance(0.2);
  EXPECT_FALSE(ads.VideoPlaying());
  EXPECT_TRUE(outcomes.empty()) << "never inside the call";
  queue.Drain();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(DesktopAdLayerTest, ClosingEarlyIsNotCompletedAndTheOverlayTakesEveryPointerEvent) {
  Watch();
  EXPECT_TRUE(ads.HandleEvent(Press(10, kHeight - 10), kWidth, kHeight)) << "the game underneath sees nothing";
  EXPECT_TRUE(ads.VideoPlaying());
  ads.Advance(2);
  EXPECT_TRUE(ads.HandleEvent(PressClose(), kWidth, kHeight));
  EXPECT_FALSE(ads.VideoPlaying());
  queue.Drain();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(ads.HandleEvent(Press(10, 10), kWidth, kHeight)) << "no overlay, events go on to the game";

  // Escape closes it too; a second video asked for meanwhile gets none.
  Watch();
  Watch();
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(ads.HandleEvent(escape, kWidth, kHeight));
  queue.Drain();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false}));
}

TEST_F(DesktopAdLayerTest, InitialisationBannerAndConsent) {
  int ready = 0;
  ads.Initialize([&] { ++ready; });
  ads.Initialize([&] { ++ready; });
  EXPECT_EQ(ready, 0);
  queue.Drain();
  EXPECT_EQ(ready, 1) << "once";
  EXPECT_FALSE(ads.TakeChanged());
  ads.ShowBanner(platform::BannerPosition::Bottom, platform::BannerSize::Standard);
  EXPECT_TRUE(ads.BannerVisible());
  EXPECT_TRUE(ads.TakeChanged());
  EXPECT_FALSE(ads.TakeChanged());
  ads.HideBanner();
  EXPECT_FALSE(ads.BannerVisible());

  EXPECT_FALSE(ads.HasConsentAnswer());
  ads.SetConsent(false);
  EXPECT_TRUE(ads.HasConsentAnswer());
  // The default of -1 tells a stored refusal, 0, from a key that was never written.
  EXPECT_EQ(store.GetInt("AdConsent", -1), 0);
  DesktopAdLayer later(queue, store);
  EXPECT_TRUE(later.HasConsentAnswer()) << "the answer is kept";
}

}  // namespace
}  // namespace exitrow::desktop
