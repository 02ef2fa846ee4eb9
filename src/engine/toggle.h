#pragma once

#include "engine/component.h"
#include "engine/signal.h"

namespace eng {

// An on/off switch; listeners hear every change of isOn.
class Toggle : public Component {
 public:
  bool interactable = true;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A press by the player: flips isOn when interactable, enabled and active.
  bool Press();

 private:
  bool isOn_ = false;
};

}  // namespace eng
