#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

// An orthographic camera looking down the z axis at its object's position. Engine::MainCamera() is
// the first active camera whose object carries the tag "MainCamera".
class Camera : public Component {
 public:
  // Half the height of the visible world area, in world units.
  float orthographicSize = 5;

  // Screen pixels (origin bottom-left) to world units; z is the camera's z plus the point's z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(Vec3{screen.x, screen.y, 0}); }
  // World units to screen pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float aspect() const;
};

}  // namespace eng
