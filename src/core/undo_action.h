#pragma once

#include "engine/vec3.h"

namespace eng {
class GameObject;
}

namespace exitrow {

// One counted move: the block that moved and the cell its drag started from.
struct UndoAction {
  eng::GameObject* block = nullptr;
  eng::Vec3 prevPosition;

  // Puts the block back where the move started.
  void Action() const;
};

}  // namespace exitrow
