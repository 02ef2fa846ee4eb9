#pragma once

#include "engine/popup_base.h"
#include "engine/text.h"

namespace exitrow {

// The lock popup ("lock"): a pack the player's stars do not open yet, with the star total so far.
class PopupLock : public eng::PopupBase {
 public:
  static inline PopupLock* instance = nullptr;

  // Scene setting.
  eng::Text* starHaveText = nullptr;

  void Awake() override { instance = this; }
  ~PopupLock() override {
    if (instance == this) instance = nullptr;
  }

  void ShowStarHaveText(int numStar);
};

}  // namespace exitrow
