#pragma once

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/screen_base.h"

namespace exitrow {

// The screen a level is played on ("game"). Shown, it turns the board on a moment later and has the
// play controller lay out GameManager's CurrentLevel; hidden, it clears the board and closes every
// popup. The banner ad is hidden while it shows. It also carries the two skips: one "SL", or a
// rewarded video; both raise "LV" and go back to the level list.
class GameScreen : public eng::ScreenBase {
 public:
  static constexpr float kBoardDelay = 0.04f;
  static constexpr float kLayOutDelay = 0.06f;

  // --- Scene settings.
  eng::GameObject* playingObj = nullptr;
  eng::GameObject* skipButton = nullptr;
  eng::GameObject* skipVideo = nullptr;
  // Shown shut while they do nothing (a win's slide-out).
  eng::Button* backButton = nullptr;
  eng::Button* pauseButton = nullptr;

  void Awake() override;
  void Update() override;
  void Show(bool back, bool immediate) override;
  void Hide(bool back, bool immediate) override;

  void SetUpBoard();
  void EnableButtons();
  void SetButtons();
  void VisibleBoardBG(bool visible);
  void OnSkipButtonClicked();
  void OnSkipByVideoButtonClicked();
  // The pause button: the pause popup, except while a win's slide-out runs.
  void OnPauseButtonClicked();
  // Not while a win's slide-out runs: the win popup comes first.
  bool CanGoBack() const override;

 private:
  void SkipToNextLevel();
};

}  // namespace exitrow
