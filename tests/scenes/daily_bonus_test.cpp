/*
 * Checks the daily bonus by moving the platform's clock and reading what the screen asks the
 * backend to pay. A test opens the screen, collects plainly or through the video, and waits until
 * the next day's reward is due. Requested hints stay pending until AnswerCurrencies settles them,
 * so tests read Paid before answering. The last tests write the stored values themselves before
 * opening, to see how the screen recovers from bad ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "scenes/screens/daily_bonus_screen.h"
#include "scenes/sprites.h"
#include "screens_fixture.h"

namespace exitrow::testing {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The shipped cycle: {1, 1, 2, 1, 2, 2, 3, 2, 5} hints on days 1 to 9.
class DailyBonusTest : public ScreensTest {
 protected:
  // One mode, so the star total is the "DM" balance.
  void Open(int stars = 15) {
    ShipModes({40});
    Start(1, stars);
    Tap("DailyBonusButton");
    StepFrame();
    screen = dynamic_cast<DailyBonusScreen*>(Screens().Get("dailybonus"));
    ASSERT_NE(screen, nullptr);
  }
  // A new run of the game on the same device, back on the daily bonus.
  void Restart() {
    ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
    StepFrames(2);
    Tap("DailyBonusButton");
    StepFrame();
    screen = dynamic_cast<DailyBonusScreen*>(Screens().Get("dailybonus"));
  }
  // The clock alone changes nothing on the screen; the frames after it let the screen notice the
  // new time.
  void Wait(seconds span) {
    platform.clock.Advance(span);
    StepFrames(2);
  }
  // Lists only what is still unanswered. Without an answer between two rewards, the earlier amount
  // would be counted again.
  std::vector<int> Paid() { return PendingChanges("HT"); }
  void Collect() {
    Tap("CollectButton");
    AnswerCurrencies();
  }
  // Leaves the payment pending, unlike Collect, so that the caller can read it with Paid.
  void CollectDoubled(bool watched = true) {
    Tap("CollectX2Button");
    platform.ads.FinishNextVideo(watched);
    StepFrame();
  }
  // Days count from 0 here: Collected(0) is the mark of day 1.
  bool Collected(int day) const { return screen->dailyObjects[static_cast<size_t>(day)]->check->activeSelf(); }
  bool Current(int day) const { return screen->dailyObjects[static_cast<size_t>(day)]->highLight->activeSelf(); }
  std::string CollectPicture() const {
    return screen->btn_collect->gameObject()->Child(0)->GetComponent<eng::Image>()->sprite;
  }
  std::string DoublePicture() const { return screen->btn_collect_x2->sprite; }

  DailyBonusScreen* screen = nullptr;
};

TEST_F(DailyBonusTest, TheFirstRewardIsThereAtOnceAndTheNextComesADayAfterItWasCollected) {
  Open();
  // On the first opening the next reward is dated now, so there is nothing to wait for.
  EXPECT_EQ(platform.store.GetString("TimeNextDay"), DailyBonusScreen::FormatTime(platform.clock.LocalNow()));
  EXPECT_TRUE(Current(0));
  EXPECT_EQ(TextOf("RemainTime"), " DAILY BONUS IN 00:00:00 ");
  Tap("CollectButton");
  EXPECT_EQ(Paid(), std::vector<int>{1});
  AnswerCurrencies();
  EXPECT_TRUE(Collected(0));
  EXPECT_EQ(CollectPicture(), sprites::kOutline);
  EXPECT_EQ(DoublePicture(), sprites::kButton) << "the video still pays the other half";

  // A second press, and a press after restarting the game, pay nothing.
  Tap("CollectButton");
  Restart();
  Tap("CollectButton");
  // The day's collection is stored, so a restart does not open it again.
  EXPECT_TRUE(Paid().empty());
  EXPECT_TRUE(Collected(0));

  // A whole day to the second: not yet; one second later day 2 is current.
  Wait(hours{24} - seconds{1});
  EXPECT_EQ(TextOf("RemainTime"), " DAILY BONUS IN 00:00:01 ");
  Tap("CollectButton");
  EXPECT_TRUE(Paid().empty());
  // The two waits add up to exactly 24 hours from the collection.
  Wait(seconds{1});
  EXPECT_TRUE(Current(1));
  EXPECT_EQ(CollectPicture(), sprites::kButton);
  Tap("CollectButton");
  EXPECT_EQ(Paid(), std::vector<int>{1});
}

TEST_F(DailyBonusTest, TheDoubledRewardPaysTwiceOrTheOtherHalfAfterAPlainCollection) {
  Open();
  // Day 1 doubled first: 2 hints, whatever the video reports, and both buttons are used up.
  CollectDoubled(false);
  EXPECT_EQ(Paid(), std::vector<int>{2});
  AnswerCurrencies();
  EXPECT_EQ(CollectPicture(), sprites::kOutline);
  EXPECT_EQ(DoublePicture(), sprites::kOutline);
  Tap("CollectButton");
  // The doubled reward already held both halves, so neither button has anything left to pay.
  CollectDoubled();
  EXPECT_TRUE(Paid().empty());

  // Day 3 (reward 2): plain, then the video for 2 more; the next day counts from the plain one.
  Wait(hours{24});
  Collect();
  Wait(hours{24});
  ASSERT_TRUE(Current(2));
  Tap("CollectButton");
  EXPECT_EQ(Paid(), std::vector<int>{2});
  AnswerCurrencies();
  Wait(hours{2});
  CollectDoubled();
  EXPECT_EQ(Paid(), std::vector<int>{2});
  AnswerCurrencies();
  // 2 and 22 hours make 24 from the plain collection. Had the video started the wait anew, only 22
  // would have passed and day 4 would not be current.
  Wait(hours{22});
  EXPECT_TRUE(Current(3));
}

TEST_F(DailyBonusTest, TwoPressesOfTheVideoButtonBeforeTheVideoEndsPayOnce) {
  Open();
  Tap("CollectX2Button");
  Tap("CollectX2Button");
  // The second press queues no second video, so there is one result to pay for.
  EXPECT_EQ(platform.ads.PendingVideos(), 1u);
  platform.ads.FinishNextVideo(true);
  EXPECT_EQ(Paid(), std::vector<int>{2});
}

TEST_F(DailyBonusTest, AfterTheLastDayTheCycleStartsAgainWithEveryMarkCleared) {
  Open();
  for (int day = 0; day < 9; ++day) {
    ASSERT_TRUE(Current(day)) << "day " << day + 1;
    Collect();
    EXPECT_TRUE(Collected(day));
    Wait(hours{24});
  }
  EXPECT_TRUE(Current(0));
  for (int day = 0; day < 9; ++day) EXPECT_FALSE(Collected(day)) << "day " << day + 1;
  // The stored day counts from 0, so after the ninth day it goes from 8 back to 0.
  EXPECT_EQ(platform.store.GetInt("DayReward"), 0);
}

TEST_F(DailyBonusTest, InTestModeTheNextDayComesTenSecondsLater) {
  ShipModes({40});
  Start(1, 15);
  auto* daily = dynamic_cast<DailyBonusScreen*>(Screens().Get("dailybonus"));
  // Set before the screen is opened and the reward collected, which is why this test does not use
  // Open.
  daily->testMode = true;
  Tap("DailyBonusButton");
  screen = daily;
  StepFrame();
  Collect();
  Wait(seconds{9});
  EXPECT_TRUE(Collected(0));
  Wait(seconds{1});
  EXPECT_TRUE(Current(1));
}

TEST_F(DailyBonusTest, BelowFifteenStarsTheScreenIsLockedAndPaysNothing) {
  // One star below the limit; the other tests open with exactly 15.
  Open(14);
  EXPECT_EQ(TextOf("RemainTime"), "Earn 15 Star To Unlock");
  EXPECT_EQ(CollectPicture(), sprites::kOutline);
  EXPECT_EQ(DoublePicture(), sprites::kOutline);
  Tap("CollectButton");
  Tap("CollectX2Button");
  EXPECT_TRUE(Paid().empty());
  EXPECT_EQ(platform.ads.PendingVideos(), 0u);
}

TEST_F(DailyBonusTest, TheCountdownShowsHoursMinutesAndSecondsInTwoDigits) {
  Open();
  Collect();
  Wait(hours{20} + minutes{54} + seconds{51});
  // 24:00:00 less 20:54:51 leaves 03:05:09, which needs a leading zero in each part.
  EXPECT_EQ(TextOf("RemainTime"), " DAILY BONUS IN 03:05:09 ");
}

TEST_F(DailyBonusTest, AStoredDayPastTheCycleIsRepairedWithOneWarning) {
  platform.store.SetInt("FirstLoginApp", 1);
  // The cycle's last index is 8, so 12 points past it. The stored time is before the clock's first
  // day, so the repaired day 1 can be collected at once.
  platform.store.SetInt("DayReward", 12);
  platform.store.SetString("TimeNextDay", "2026-01-04 12:00:00");
  Open();
  EXPECT_EQ(log.CountContaining("\"DayReward\" 12"), 1u);
  EXPECT_TRUE(Current(0));
  Tap("CollectButton");
  EXPECT_EQ(Paid(), std::vector<int>{1});
}

TEST_F(DailyBonusTest, AnUnreadableNextDayIsRepairedWithOneWarningAndACollectedDayKeepsItsWait) {
  for (const char* stored : {"", "tomorrow", "2026-13-40 99:00:00"}) {
    SCOPED_TRACE(stored);
    platform.store.SetInt("FirstLoginApp", 1);
    // Index 4 with GetReward set is day 5, already collected.
    platform.store.SetInt("DayReward", 4);
    platform.store.SetInt("GetReward", 1);
    platform.store.SetString("TimeNextDay", stored);
    Open();
    // More frames would repeat the warning if the repaired time were not kept.
    StepFrames(10);
    EXPECT_EQ(log.CountContaining("\"TimeNextDay\""), 1u);
    EXPECT_TRUE(Collected(4));
    EXPECT_FALSE(Current(5)) << "no extra reward from a broken clock text";
    // The repair starts a full day's wait from now, so the next reward comes late rather than
    // early.
    Wait(hours{24});
    EXPECT_TRUE(Current(5));
    // Each stored text must give its own single warning, so the count starts again from zero.
    log.Clear();
  }
}

}  // namespace
}  // namespace exitrow::testing
