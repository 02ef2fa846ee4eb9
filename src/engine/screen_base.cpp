/*
 * Records the transition's state and arguments before the screen's object changes its active flag,
 * so code run by that change sees them.
 */
#include "engine/screen_base.h"

#include "engine/game_object.h"

namespace eng {

void ScreenBase::Show(bool back, bool immediate) {
  showing_ = true;
  lastBack_ = back;
  lastImmediate_ = immediate;
  gameObject()->SetActive(true);
}

void ScreenBase::Hide(bool back, bool immediate) {
  showing_ = false;
  lastBack_ = back;
  lastImmediate_ = immediate;
  gameObject()->SetActive(false);
}

}  // namespace eng
