/*
 * Stores a changed state before raising the event, so listeners that read isOn see the new one.
 */
#include "engine/toggle.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

bool Toggle::Press() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace eng
