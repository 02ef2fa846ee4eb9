/*
 * Runs the click listeners unless the button is not interactable, disabled or inactive.
 */
#include "engine/button.h"

namespace eng {

bool Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace eng
