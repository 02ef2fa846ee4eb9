#pragma once

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/screen_base.h"
#include "engine/text.h"

namespace exitrow {

// The screen a level is played on ("game"). Shown, it turns the board on a moment later and has the
// play controller lay out GameManager's CurrentLevel; hidden, it clears the board and closes every
// popup. The banner ad is hidden while it shows. It also carries the two skips: one "SL", or a
// rewarded video; both raise "LV" and go back to the level list. The skip for a skip is shut, and says
// so, while the player has none left.
class GameScreen : public eng::ScreenBase {
 public:
  static constexpr float kBoardDelay = 0.04f;
  static constexpr float kLayOutDelay = 0.06f;

  // --- Scene settings.
  eng::GameObject* playingObj = nullptr;
  eng::GameObject* skipButton = nullptr;
  eng::GameObject* skipVideo = nullptr;
  // The skip button's label: what a skip costs, or that none is left.
  eng::Text* skipButtonText = nullptr;

  static constexpr const char* kSkipLabel = "Skip (1 skip)";
  static constexpr const char* kNoSkipLabel = "No skips left";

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
  // Shuts the skip button while "SL" is below 1 and opens it again when a skip arrives, unless the
  // board's buttons are shut meanwhile (the video skip tells: they open and shut together).
  void ShowSkipBalance();
  bool shutForBalance_ = false;
};

}  // namespace exitrow
