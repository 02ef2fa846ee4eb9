/*
 * Converts between screen pixels and world units with one scale, taken from the screen height
 * alone. The two conversions are inverses of each other around the camera's position, which maps
 * to the screen centre.
 */
#include "engine/camera.h"

#include "engine/engine.h"

namespace eng {

float Camera::aspect() const {
  const Engine& e = GetEngine();
  return static_cast<float>(e.ScreenWidth()) / static_cast<float>(e.ScreenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Engine& e = GetEngine();
  const float w = static_cast<float>(e.ScreenWidth());
  const float h = static_cast<float>(e.ScreenHeight());
  // With size 5 and a screen 1000 pixels high, 10 / 1000 gives 0.01 units per pixel.
  const float unitsPerPixel = 2 * orthographicSize / h;
  const Vec3 at = gameObject()->Position();
  return {at.x + (screen.x - w / 2) * unitsPerPixel, at.y + (screen.y - h / 2) * unitsPerPixel, at.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Engine& e = GetEngine();
  const float w = static_cast<float>(e.ScreenWidth());
  const float h = static_cast<float>(e.ScreenHeight());
  const float pixelsPerUnit = h / (2 * orthographicSize);
  const Vec3 at = gameObject()->Position();
  return {(world.x - at.x) * pixelsPerUnit + w / 2, (world.y - at.y) * pixelsPerUnit + h / 2, world.z - at.z};
}

}  // namespace eng
