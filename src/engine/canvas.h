#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/rect_area.h"
#include "engine/vec3.h"

namespace eng {

class Engine;
class GameObject;
class PopupBase;

// The root of an interface: its object covers the whole screen, and the elements under it are written
// in canvas units, the pixels of a reference screen of referenceResolution. Canvas units become
// screen pixels by one uniform factor, the largest that fits the reference screen into the real one,
// so on a taller phone the canvas is taller than the reference and anchored elements follow its edges.
// Under nested canvases the topmost one counts.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // Screen pixels at each edge that the reference screen is not fitted into (a notch, a rounded
  // corner): the factor is the largest that fits the reference into the rest, so what is written for
  // the reference screen has all its room there. The canvas itself still covers the whole screen.
  struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
  };
  Insets fitInsets;

  // Screen pixels per canvas unit.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  float ScaleFactor() const;

  // The canvas an object lies under (itself included), or null.
  static const Canvas* Of(const GameObject& object);
};

// Where interface objects are: rectangles in canvas units or screen pixels (origin bottom-left), or
// nothing for an object under no canvas. An object without a RectArea takes its parent's rectangle.
std::optional<Rect> CanvasRectOf(const GameObject& object, int screenWidth, int screenHeight);
std::optional<Rect> ScreenRectOf(const GameObject& object, int screenWidth, int screenHeight);
std::optional<Rect> ScreenRectOf(const GameObject& object);
// Screen pixels per canvas unit for the object's canvas (1 under none).
float CanvasScaleOf(const GameObject& object, int screenWidth, int screenHeight);
float CanvasScaleOf(const GameObject& object);

// One interface object as it is drawn and hit: its screen rectangle (grown or shrunk about its pivot
// by its own scale and its parents'), the clip of the viewports above it, whether it lies under a
// button that is not interactable (drawn faded) and the open popup it belongs to (null: it is under
// none).
struct InterfaceNode {
  const GameObject* object = nullptr;
  Rect screenRect;
  std::optional<Rect> clip;
  float canvasScale = 1;
  bool faded = false;
  const PopupBase* popup = nullptr;
  // The object's own scale times its parents' (vertically), already in screenRect; a text's size
  // follows it.
  float scale = 1;
};

// Every active object under a canvas, in drawing order, into `out` (cleared first; it keeps its
// capacity, so a warm list allocates nothing): scene order, depth first, parents before children,
// except that the open popups of the popup manager come last, in the order they were opened, so the
// popup opened last is drawn over everything and takes the pointer first. The host draws in this
// order and the pointer router hits in reverse, so what the player sees on top is what the pointer
// reaches.
void CollectInterface(const Engine& engine, int screenWidth, int screenHeight, std::vector<InterfaceNode>& out);

}  // namespace eng
