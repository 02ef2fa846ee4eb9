#pragma once

#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/signal.h"

namespace eng {

// A button: press listeners run when the player presses it while it is interactable, enabled and
// active. Scene builders bind listeners; the pointer router clicks it; tests may also call Press().
// A button that is not interactable still takes the pointer's presses (and ignores them).
class Button : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  Signal<> onClick;

  // A press by the player; returns whether the listeners ran.
  bool Press();
  void OnPointerClick(const PointerEvent& /*event*/) override { Press(); }
};

}  // namespace eng
