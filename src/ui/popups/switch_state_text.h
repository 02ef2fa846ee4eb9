#pragma once

#include <string>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/text.h"

namespace exitrow {

// Writes a switch's state beside its picture ("On" while the picture is the on one, "Off" else),
// so the state reads in words as well as in the picture the sound manager swaps.
class SwitchStateText : public eng::Component {
 public:
  eng::Image* picture = nullptr;
  std::string onSprite;
  eng::Text* label = nullptr;

  void Update() override {
    if (picture == nullptr || label == nullptr) return;
    label->text = picture->sprite == onSprite ? "On" : "Off";
  }
};

}  // namespace exitrow
