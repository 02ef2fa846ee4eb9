#pragma once

#include "engine/component.h"

namespace exitrow {

// The common base of the game's scene controllers.
class MonoHandler : public eng::Component {
 public:
  virtual void GUIEditor() {}
};

}  // namespace exitrow
