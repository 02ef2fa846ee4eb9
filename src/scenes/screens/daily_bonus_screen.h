#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/screen_base.h"
#include "engine/text.h"
#include "scenes/screens/daily_object.h"

namespace exitrow {

// The daily bonus: a cycle of days (nine by default), each paying hints once, plainly or doubled by
// a rewarded video; the next day comes one day after the first collection of the current one. Locked
// until the player has 15 stars in all modes together. The cycle's state lives in the key-value
// store; the time comes from the platform's wall clock.
class DailyBonusScreen : public eng::ScreenBase {
 public:
  static constexpr int starUnlockDailyBonus = 15;
  static constexpr int TimeNextDay = 1;
  // The stored "TimeNextDay" text: local date and time, "2026-01-05 12:00:00".
  static std::string FormatTime(std::chrono::local_seconds time);
  static std::optional<std::chrono::local_seconds> ParseTime(const std::string& text);

  // --- Scene settings.
  int pools = 9;
  eng::GameObject* dailyContent = nullptr;
  eng::Template dailyBonusObject;
  std::vector<int> dailyBonusReward;
  std::array<std::string, 2> ImageButtonCollect;
  std::array<std::string, 2> ImageButtonCollectx2;
  eng::Image* btn_collect = nullptr;
  eng::Image* btn_collect_x2 = nullptr;
  eng::Text* txtRemainTime = nullptr;
  bool testMode = false;

  // --- State.
  std::chrono::local_seconds tomorrow{};
  std::vector<DailyObject*> dailyObjects;
  int dayReward = 0;
  bool pressButtonCollect = false;
  bool pressButtonCollectx2 = false;
  int firstOpenApp = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void OnDailyRewardPressed();
  void OnDailyDoubleRewardPressed();
  void CompleteEarnReward(bool earnDouble);
  void CheckEarnDailyBonus();
  // Now minus the stored next-day time.
  std::chrono::seconds GetRemainTime();
  void DisableButtonCollect(bool disableDouble);
  void HideBoardGetBonus();

 private:
  bool Locked() const;
  int RewardOfDay() const;
  std::chrono::local_seconds Now() const;
  // The stored next-day time; an unreadable one is replaced by now, with one warning.
  std::chrono::local_seconds StoredNextDay();
  void StoreNextDay(std::chrono::local_seconds at);
  void ShowButtons(bool collectUsedUp, bool doubleUsedUp);
  void ShowRemainTime();

  // A doubled collection waits for its video; a second press meanwhile must not pay again.
  bool videoPending_ = false;
};

}  // namespace exitrow
