#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The popup ("nointernet") shown while the connectivity check fails; the play flow hides it again
// on the next working result.
class InternetConnectionPopup : public eng::PopupBase {
 public:
  static inline InternetConnectionPopup* instance = nullptr;

  void Awake() override { instance = this; }
  ~InternetConnectionPopup() override {
    if (instance == this) instance = nullptr;
  }

  // The retry button: a connectivity check at once.
  void CheckInternetConnection();
};

}  // namespace exitrow
