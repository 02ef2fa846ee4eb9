/*
 * Runs a cycle of daily rewards whose state sits in the key-value store and is mirrored in the
 * fields. Start restores that state, and FixedUpdate then compares the clock with the stored
 * next-day time. Once that time has passed, CheckEarnDailyBonus moves a collected day on and opens
 * the next. A press pays the reward and goes through CompleteEarnReward, which stores the flags
 * and, on the day's first collection, the next-day time. Until enough stars are earned, both
 * presses are ignored and the buttons show as used up.
 */
#include "scenes/screens/daily_bonus_screen.h"

#include <fmt/format.h>

#include <cstdio>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "engine/engine.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "platform/wall_clock.h"
#include "progression/game_manager.h"

namespace exitrow {
namespace {

constexpr const char* kDayReward = "DayReward";
constexpr const char* kGetReward = "GetReward";
constexpr const char* kGetRewardDouble = "GetRewardDouble";
constexpr const char* kFirstLoginApp = "FirstLoginApp";
constexpr const char* kTimeNextDay = "TimeNextDay";
// In test mode this stands in for the one-day wait, so a whole cycle can be walked through in
// minutes.
constexpr std::chrono::seconds kTestModeDay{10};

platform::KeyValueStore& Store() { return platform::Store(); }

void SetPicture(eng::Image* image, const std::string& sprite) {
  // An empty picture name leaves the image as it is.
  if (image != nullptr && !sprite.empty()) image->sprite = sprite;
}

std::string TwoDigits(long long value) { return fmt::format("{:02}", value); }

}  // namespace

std::string DailyBonusScreen::FormatTime(std::chrono::local_seconds time) {
  // Splits the time at midnight: the whole days give the date, and the rest gives the clock.
  // ParseTime reads this same layout back.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

std::optional<std::chrono::local_seconds> DailyBonusScreen::ParseTime(const std::string& text) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int used = 0;
  // %n stores how many characters were read and does not count towards the result, hence 6 for
  // seven arguments. Comparing it with the length refuses text with anything after the seconds.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
          6 ||
      static_cast<size_t>(used) != text.size()) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // sscanf checks only the shape, so a date such as 2026-02-30 gets this far and is refused by
  // ok().
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  return std::chrono::local_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second};
}

void DailyBonusScreen::Awake() {
  // Each day needs a reward, so a cycle longer than the reward list is cut to the list's length;
  // rewards beyond pools are simply not used.
  if (pools < 1 || dailyBonusReward.size() < static_cast<size_t>(pools)) {
    eng::Log::Warning("DailyBonusScreen: {} days in the cycle but {} rewards; the cycle has {} days.", pools,
                      dailyBonusReward.size(), dailyBonusReward.size());
    pools = static_cast<int>(dailyBonusReward.size());
  }
  dailyObjects.clear();
  if (!dailyBonusObject) return;
  for (int i = 0; i < pools; ++i) {
    eng::GameObject* clone = GetEngine().Instantiate(dailyBonusObject, dailyContent);
    clone->SetActive(true);
    auto* day = clone->GetComponent<DailyObject>();
    if (day == nullptr) continue;
    day->Initialized(fmt::format("DAY {0}", i + 1), "",
                     fmt::format("+{0} Hint", dailyBonusReward[static_cast<size_t>(i)]));
    dailyObjects.push_back(day);
  }
}

void DailyBonusScreen::Start() {
  dayReward = Store().GetInt(kDayReward, 0);
  // The stored day may come from a longer cycle; an index past the end would match no day on the
  // screen.
  if (dayReward < 0 || dayReward >= pools) {
    eng::Log::Warning(
        "DailyBonusScreen: the stored \"DayReward\" {} lies outside the cycle of {} days; "
        "the cycle starts again at day 1.",
        dayReward, pools);
    dayReward = 0;
    Store().SetInt(kDayReward, 0);
  }
  for (int i = 0; i < static_cast<int>(dailyObjects.size()); ++i) {
    dailyObjects[static_cast<size_t>(i)]->VisibleHighLight(i == dayReward);
    // Days before the current one were collected earlier in this cycle and get their mark back.
    if (i < dayReward) dailyObjects[static_cast<size_t>(i)]->EarnBonus(true);
  }
  // Both flags are restored before CheckEarnDailyBonus runs, since it moves to the next day only
  // if the current one was collected.
  pressButtonCollect = Store().GetInt(kGetReward, 0) == 1;
  if (pressButtonCollect) {
    DisableButtonCollect(false);
    HideBoardGetBonus();
  }
  pressButtonCollectx2 = Store().GetInt(kGetRewardDouble, 0) == 1;
  if (pressButtonCollectx2) {
    DisableButtonCollect(true);
    HideBoardGetBonus();
  }
  firstOpenApp = Store().GetInt(kFirstLoginApp, 0);
  if (firstOpenApp != 0) {
    CheckEarnDailyBonus();
    return;
  }
  // Nothing collected ever: the first reward is available at once.
  if (pressButtonCollect || pressButtonCollectx2) Store().SetInt(kFirstLoginApp, 1);
  // With the next day set to now, the first check finds no wait left and opens day 1.
  StoreNextDay(Now());
  dayReward = 0;
  Store().SetInt(kDayReward, 0);
}

void DailyBonusScreen::FixedUpdate() {
  if (Locked()) {
    if (txtRemainTime != nullptr) txtRemainTime->text = fmt::format("Earn {0} Star To Unlock", starUnlockDailyBonus);
    // Both buttons show as used up while locked, whatever the stored flags say.
    ShowButtons(true, true);
    return;
  }
  ShowRemainTime();
  CheckEarnDailyBonus();
  ShowButtons(pressButtonCollect || pressButtonCollectx2, pressButtonCollectx2);
}

void DailyBonusScreen::ShowRemainTime() {
  if (txtRemainTime == nullptr) return;
  // Never below zero, so a day that is ready reads 00:00:00. 90061 seconds left would read
  // 25:01:01.
  const std::chrono::seconds left = std::max(std::chrono::seconds{0}, StoredNextDay() - Now());
  // Whole hours, so a wait longer than a day (a clock set back) still reads right.
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(left);
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left - hours);
  const auto seconds = left - hours - minutes;
  txtRemainTime->text = fmt::format(" DAILY BONUS IN {0}:{1}:{2} ", TwoDigits(hours.count()),
                                    TwoDigits(minutes.count()), TwoDigits(seconds.count()));
}

void DailyBonusScreen::CheckEarnDailyBonus() {
  // The whole span decides: a wait of exactly one day has no negative part yet has not passed.
  if (GetRemainTime() < std::chrono::seconds{0}) return;
  // Only a collected day moves the cycle on, and the last wraps to the first: with 9 days, 8
  // becomes 0. The flags are cleared below, so later ticks stop at the return until the next
  // collection, and a long absence still advances one day only.
  if (pressButtonCollect || pressButtonCollectx2) {
    dayReward = dayReward + 1 >= pools ? 0 : dayReward + 1;
    Store().SetInt(kDayReward, dayReward);
  } else if (firstOpenApp != 0) {
    return;
  }
  // A new cycle starts, so the marks of the previous one are taken off.
  if (dayReward == 0) {
    for (DailyObject* day : dailyObjects) day->EarnBonus(false);
  }
  pressButtonCollect = false;
  pressButtonCollectx2 = false;
  Store().SetInt(kGetReward, 0);
  Store().SetInt(kGetRewardDouble, 0);
  ShowButtons(false, false);
  if (static_cast<size_t>(dayReward) < dailyObjects.size()) {
    dailyObjects[static_cast<size_t>(dayReward)]->VisibleHighLight(true);
  }
}

std::chrono::seconds DailyBonusScreen::GetRemainTime() { return Now() - StoredNextDay(); }

void DailyBonusScreen::OnDailyRewardPressed() {
  if (Locked() || pressButtonCollect || pressButtonCollectx2) return;
  const int amount = RewardOfDay();
  // The day is marked collected before the hints are sent: the change saves the store before it
  // leaves, so a kill can never leave the day collectable with its hints paid.
  CompleteEarnReward(false);
  // Set after CompleteEarnReward, which reads the flag to tell whether this is the day's first
  // collection; set earlier, no next-day time would be stored.
  pressButtonCollect = true;
  Account().AddCurrency("HT", amount);
}

void DailyBonusScreen::OnDailyDoubleRewardPressed() {
  if (Locked() || pressButtonCollectx2 || videoPending_) return;
  if (MainManager::instance == nullptr) {
    eng::Log::Warning("DailyBonusScreen: there is no MainManager to play the video.");
    return;
  }
  // After a plain collection the video pays the other half.
  const int amount = RewardOfDay() * (pressButtonCollect ? 1 : 2);
  videoPending_ = true;
  // The video can outlast the screen, so the callback holds a Ref and checks it instead of keeping
  // this.
  const eng::Ref<DailyBonusScreen> self(this);
  // The doubled reward is paid whatever the video reports.
  MainManager::instance->ShowRewardedVideo([self, amount](bool /*completed*/) {
    DailyBonusScreen* screen = self.Get();
    if (screen == nullptr) return;
    screen->videoPending_ = false;
    if (screen->pressButtonCollectx2) return;
    screen->CompleteEarnReward(true);
    screen->pressButtonCollectx2 = true;
    Account().AddCurrency("HT", amount);
  });
}

void DailyBonusScreen::CompleteEarnReward(bool earnDouble) {
  const std::chrono::local_seconds nextDay =
      Now() + (testMode ? kTestModeDay : std::chrono::seconds{std::chrono::days{TimeNextDay}});
  if (dayReward >= static_cast<int>(dailyObjects.size())) dayReward = 0;
  if (!earnDouble) {
    // Must run before the flags change, as they tell the first collection of the day from a later
    // one.
    if (!pressButtonCollect) StoreNextDay(nextDay);
    DisableButtonCollect(false);
    Store().SetInt(kGetReward, 1);
  } else {
    // The next day counts from the first collection of the day.
    if (!pressButtonCollectx2 && !pressButtonCollect) StoreNextDay(nextDay);
    pressButtonCollectx2 = true;
    DisableButtonCollect(true);
    Store().SetInt(kGetRewardDouble, 1);
  }
  Store().SetInt(kFirstLoginApp, 1);
  firstOpenApp = 1;
  HideBoardGetBonus();
}

void DailyBonusScreen::DisableButtonCollect(bool disableDouble) {
  // A plain collection uses up only its own button; the double one stays open so the video can
  // still pay the other half.
  ShowButtons(true, disableDouble || pressButtonCollectx2);
}

void DailyBonusScreen::HideBoardGetBonus() {
  if (static_cast<size_t>(dayReward) >= dailyObjects.size()) return;
  DailyObject* day = dailyObjects[static_cast<size_t>(dayReward)];
  // The current day swaps its highlight for the earned mark.
  day->VisibleHighLight(false);
  day->EarnBonus(true);
}

bool DailyBonusScreen::Locked() const {
  // With no GameManager the stars are unknown, and the bonus counts as locked.
  return GameManager::instance == nullptr || GameManager::instance->totalStarEarnAllMode < starUnlockDailyBonus;
}

int DailyBonusScreen::RewardOfDay() const {
  // A day outside the reward list is worth nothing, which also covers an empty list.
  return dayReward >= 0 && static_cast<size_t>(dayReward) < dailyBonusReward.size()
             ? dailyBonusReward[static_cast<size_t>(dayReward)]
             : 0;
}

std::chrono::local_seconds DailyBonusScreen::Now() const { return platform::Clock().LocalNow(); }

std::chrono::local_seconds DailyBonusScreen::StoredNextDay() {
  const std::string text = Store().GetString(kTimeNextDay);
  if (const std::optional<std::chrono::local_seconds> at = ParseTime(text)) {
    tomorrow = *at;
    return *at;
  }
  // A day already collected keeps its wait; an uncollected one is available.
  const bool collected = pressButtonCollect || pressButtonCollectx2;
  const std::chrono::local_seconds repaired = collected ? Now() + std::chrono::days{TimeNextDay} : Now();
  eng::Log::Warning("DailyBonusScreen: the stored \"TimeNextDay\" \"{}\" cannot be read; it is set to {}.", text,
                    FormatTime(repaired));
  // Writing the repaired time back makes the next read succeed, so the warning does not return on
  // every tick.
  StoreNextDay(repaired);
  return repaired;
}

void DailyBonusScreen::StoreNextDay(std::chrono::local_seconds at) {
  tomorrow = at;
  Store().SetString(kTimeNextDay, FormatTime(at));
}

void DailyBonusScreen::ShowButtons(bool collectUsedUp, bool doubleUsedUp) {
  if (btn_collect != nullptr) {
    eng::GameObject* face = btn_collect->gameObject()->Child(0);
    eng::Image* image = face != nullptr ? face->GetComponent<eng::Image>() : nullptr;
    // Entry 0 is the picture for an open button and 1 for a used one. The picture goes on the
    // button's first child if that has an image, otherwise on the button itself.
    SetPicture(image != nullptr ? image : btn_collect, ImageButtonCollect[collectUsedUp ? 1 : 0]);
  }
  SetPicture(btn_collect_x2, ImageButtonCollectx2[doubleUsedUp ? 1 : 0]);
}

}  // namespace exitrow
