#pragma once

#include "engine/screen_base.h"

namespace exitrow {

// The title screen, the screen manager's home: play (always the first game mode), settings,
// offerwall, achievements and rating.
class MainScreen : public eng::ScreenBase {
 public:
  static constexpr int kTargetFrameRate = 60;

  void Awake() override;

  void OnPlayClicked();
  void ShowPopupSeting();
  void ShowOfferWall();
  void ShowAchievementScreen();
  void OnRateUs();
};

}  // namespace exitrow
