#pragma once

#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/signal.h"

namespace eng {

// An on/off switch; listeners hear every change of isOn. A click of the pointer presses it.
class Toggle : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A press by the player: flips isOn when interactable, enabled and active.
  bool Press();
  void OnPointerClick(const PointerEvent& /*event*/) override { Press(); }

 private:
  bool isOn_ = false;
};

}  // namespace eng
