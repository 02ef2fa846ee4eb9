/*
 * Asks the booster manager for the rewarded video, then closes with or without one.
 */
#include "scenes/play_popups/hint_popup.h"

#include "progression/booster_manager.h"

namespace exitrow {

void HintPopup::OnAdClick() {
  if (BoosterManager::instance != nullptr) BoosterManager::instance->ShowRewardedVideoAd();
  Hide(false);
}

}  // namespace exitrow
