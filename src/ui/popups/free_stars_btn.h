#pragma once

#include "engine/component.h"
#include "engine/tween.h"

namespace exitrow {

// A button that pulses to draw the eye: it grows to endScale and back, duration seconds each way,
// repeatCount times (-1: for as long as it exists).
class FreeStarsBtn : public eng::Component {
 public:
  // Scene settings.
  float startScale = 1;
  float endScale = 2;
  float duration = 1;
  int repeatCount = -1;
  bool isUseAnimation = false;

  void Start() override;
  void OnDestroy() override;
  void StartScaleAnimation();

 private:
  eng::Tween pulse_;
};

}  // namespace exitrow
