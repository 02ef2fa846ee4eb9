#include "scenes/screens/screen_fade.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/screen_manager.h"

namespace exitrow {

void ScreenFade::Start() {
  if (veil == nullptr) return;
  veil->raycastTarget = false;
  veil->color.a = 0;
}

void ScreenFade::Update() {
  const eng::ScreenManager* screens = eng::ScreenManager::Instance();
  if (veil == nullptr || screens == nullptr) return;
  if (screens->CurrentId() != shown_) {
    // The first screen of the scene comes in without a veil: the loading screen has just gone.
    if (!shown_.empty()) left_ = kSeconds;
    shown_ = screens->CurrentId();
  }
  if (left_ <= 0 && veil->color.a == 0) return;
  left_ = std::max(0.0f, left_ - GetEngine().UnscaledDeltaTime());
  veil->color.a = kDarkest * left_ / kSeconds;
}

}  // namespace exitrow
