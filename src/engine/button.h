#pragma once

#include "engine/component.h"
#include "engine/signal.h"

namespace eng {

// A button: press listeners run when the player presses it while it is interactable, enabled and
// active. Scene builders bind listeners; tests press with Press().
class Button : public Component {
 public:
  bool interactable = true;
  Signal<> onClick;

  // A press by the player; returns whether the listeners ran.
  bool Press();
};

}  // namespace eng
