#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The consent popup: asked once, until the ad layer has an answer recorded. While it is open game
// time stands still. It asks 0.3 s after it is created (with the rest of the scene), through Check.
// The privacy-policy page is the PRIVACY_POLICY_URL setting.
class PopupGDPR : public eng::PopupBase {
 public:
  static inline PopupGDPR* instance = nullptr;
  static constexpr float kCheckDelay = 0.3f;

  void Awake() override;
  ~PopupGDPR() override {
    if (instance == this) instance = nullptr;
  }

  // Opens the popup when the ad layer has no consent answer yet.
  void Check();
  void OnAccept() { Answer(true); }
  void OnDecline() { Answer(false); }
  void OnPrivacyPolicy();

 private:
  void Answer(bool granted);
};

}  // namespace exitrow
