#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The hint popup ("hint"), offered when the player has no hints left: a rewarded video earns one.
class HintPopup : public eng::PopupBase {
 public:
  static inline HintPopup* instance = nullptr;

  void Awake() override { instance = this; }
  ~HintPopup() override {
    if (instance == this) instance = nullptr;
  }

  // The video button.
  void OnAdClick();
};

}  // namespace exitrow
