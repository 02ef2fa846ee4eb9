#pragma once

#include "engine/component.h"

namespace exitrow {

// Put on a button: pressing it plays the click sound of the sound manager.
class ButtonSound : public eng::Component {
 public:
  // Adds the click listener to the button on the same object (nothing when it has none).
  void Start() override;
};

}  // namespace exitrow
