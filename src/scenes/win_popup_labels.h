#pragma once

#include "engine/component.h"
#include "engine/text.h"

namespace exitrow {

// Shows what the win popup was opened with — the stars, the moves and the best moves — on its labels
// while it is open, until the win popup draws them itself.
class WinPopupLabels : public eng::Component {
 public:
  // Scene settings.
  eng::Text* starsText = nullptr;
  eng::Text* movesText = nullptr;

  void Update() override;
};

}  // namespace exitrow
