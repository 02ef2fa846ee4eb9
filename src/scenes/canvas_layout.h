#pragma once

#include <optional>

#include "engine/canvas.h"
#include "engine/rect_area.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace exitrow {

// A rectangle of the screen in pixels, origin at the bottom-left corner, y upward (the engine's
// pointer convention).
using ScreenBox = eng::Rect;

// Where interface elements land on the screen: the engine's rect areas under a canvas
// (engine/rect_area.h, engine/canvas.h), in screen pixels, for the scenes' tests and the host.
class CanvasLayout {
 public:
  CanvasLayout() = delete;

  // The element's rectangle, or nothing when the object is not under a canvas.
  static std::optional<ScreenBox> BoxOf(const eng::GameObject& object, int screenWidth, int screenHeight) {
    return eng::ScreenRectOf(object, screenWidth, screenHeight);
  }
  static std::optional<ScreenBox> BoxOf(const eng::GameObject& object) { return eng::ScreenRectOf(object); }
  // Reference pixels to screen pixels for the canvas the object is on (1 when it is on none).
  static float ScaleOf(const eng::GameObject& object, int screenWidth, int screenHeight) {
    return eng::CanvasScaleOf(object, screenWidth, screenHeight);
  }
  static bool IsOnCanvas(const eng::GameObject& object) { return eng::Canvas::Of(object) != nullptr; }
};

}  // namespace exitrow
