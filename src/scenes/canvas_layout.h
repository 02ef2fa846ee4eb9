#pragma once

#include <optional>

#include "engine/vec3.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace exitrow {

// A rectangle of the screen in pixels, origin at the bottom-left corner, y upward (the engine's
// pointer convention).
struct ScreenBox {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool Contains(eng::Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  eng::Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

// Where interface elements land on the screen. An object with a RectArea and no RectArea above it is
// a canvas: it covers the whole screen, and its RectArea's size is the reference resolution the
// elements under it are written in; reference pixels become screen pixels by one uniform factor, the
// largest that fits the reference into the screen. Under a canvas:
//   - an element's anchors are fractions of its parent's rectangle; on an axis where the two anchors
//     coincide the element has its own size there, with its pivot at the anchor plus anchoredPosition;
//     where they differ it spans the anchors, moved by anchoredPosition;
//   - an object without a RectArea takes its parent's rectangle.
// The host draws with these rectangles and the canvas input presses buttons with them, so what the
// player sees is what the pointer hits.
class CanvasLayout {
 public:
  CanvasLayout() = delete;

  // The element's rectangle, or nothing when the object is not under a canvas.
  static std::optional<ScreenBox> BoxOf(const eng::GameObject& object, int screenWidth, int screenHeight);
  static std::optional<ScreenBox> BoxOf(const eng::GameObject& object);
  // Reference pixels to screen pixels for the canvas the object is on (1 when it is on none).
  static float ScaleOf(const eng::GameObject& object, int screenWidth, int screenHeight);
  static bool IsOnCanvas(const eng::GameObject& object);
};

}  // namespace exitrow
