#pragma once

#include "engine/component.h"

namespace exitrow {

// Removes its scene object destroyTime seconds after it first starts, or, with hideObject, hides it
// after destroyTime seconds of fixed-rate steps each time it is shown.
class DestroyByTime : public eng::Component {
 public:
  bool hideObject = false;
  float destroyTime = 3;
  float elapsedTime = 0;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace exitrow
