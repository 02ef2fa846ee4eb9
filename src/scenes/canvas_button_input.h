#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/object.h"

namespace exitrow {

// Presses the interface's buttons with the pointer: a button is pressed when the primary pointer
// goes down and comes back up on it (a click or a tap). The pointer hits the topmost picture of the
// canvas under it (the last drawn, in scene order); when that picture belongs to a button, or lies
// inside one, that button is the target, otherwise nothing is: a popup's dimmed background shields
// the buttons under it. The board reads the same pointer; buttons sit off the board, so the two
// never compete.
class CanvasButtonInput : public eng::Component {
 public:
  void Update() override;

  // The active button hit at a screen point, or null.
  eng::Button* ButtonAt(eng::Vec2 screen) const;

 private:
  eng::Ref<eng::Button> pressed_;
};

}  // namespace exitrow
