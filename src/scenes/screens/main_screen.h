#pragma once

#include <optional>

#include "core/boards/daily_list.h"
#include "engine/screen_base.h"
#include "engine/text.h"

namespace exitrow {

// The title screen, the screen manager's home: play (always the first game mode), today's daily
// board with its date and the player's streak, the board editor, settings, offerwall, achievements
// and rating.
class MainScreen : public eng::ScreenBase {
 public:
  static constexpr int kTargetFrameRate = 60;

  // --- Scene settings.
  // The daily board's button label.
  eng::Text* dailyText = nullptr;

  void Awake() override;
  void Show(bool back, bool immediate) override;

  // Plays today's daily board (the device's date), outside every pack; solving it records the day.
  void OnDailyBoardClicked();
  // The daily button's label for today.
  void ShowDailyBoard();

  void OnPlayClicked();
  void ShowPopupSeting();
  void ShowOfferWall();
  void ShowAchievementScreen();
  void OnRateUs();

 private:
  std::optional<boards::DailyList> daily_;
};

}  // namespace exitrow
