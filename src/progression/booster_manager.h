#pragma once

#include "engine/text.h"
#include "support/mono_handler.h"

namespace exitrow {

// The game screen's booster buttons: hints are paid for with the "HT" currency (and counted in
// "HU"), undo and replay are free. A player without hints is offered the hint popup, whose video
// earns one.
class BoosterManager : public MonoHandler {
 public:
  static inline BoosterManager* instance = nullptr;
  // A player who has used this many hints can use no more.
  static constexpr int kHintUseLimit = 1000;

  // Scene setting: the count on the hint button.
  eng::Text* hintText = nullptr;
  // The "HT" balance as last read, lowered at once when a hint is spent (before the backend answers).
  int hintNumber = 0;

  void Awake() override;
  void Start() override;
  ~BoosterManager() override;

  void OnEventHint();
  void OnEventUndo();
  void OnEventReplay();
  void ShowRewardedVideoAd();
  void RewardGranted(bool completed);
  void UpdateHintText();

 private:
  void ShowHintNumber();
};

}  // namespace exitrow
