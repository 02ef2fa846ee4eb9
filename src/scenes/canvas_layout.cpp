/*
 * Works out where an interface element lands on the screen, in pixels. The outermost RectArea
 * above the object serves as the canvas and covers the whole screen; from there each parent's box
 * is resolved first and the child is placed inside it, one axis at a time. A single scale turns
 * reference lengths into pixels for the whole tree. Nothing is cached, so each query walks the
 * parents again.
 */
#include "scenes/canvas_layout.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_area.h"

namespace exitrow {

namespace {

// The topmost object carrying a RectArea on the way up, or null.
const eng::GameObject* CanvasRoot(const eng::GameObject& object) {
  // The walk does not stop at the first match: each RectArea found higher up replaces the last, so
  // nested elements share one root.
  const eng::GameObject* canvas = nullptr;
  for (const eng::GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o->GetComponent<eng::RectArea>() != nullptr) canvas = o;
  }
  return canvas;
}

float CanvasScale(const eng::GameObject& canvas, int screenWidth, int screenHeight) {
  const eng::RectArea* area = canvas.GetComponent<eng::RectArea>();
  if (area->size.x <= 0 || area->size.y <= 0) return 1;
  // The smaller ratio keeps the whole reference area visible: 540 × 960 on a 1080 × 2400 screen
  // gives min(2, 2.5) = 2.
  return std::min(static_cast<float>(screenWidth) / area->size.x, static_cast<float>(screenHeight) / area->size.y);
}

// One axis of an element inside its parent's span [start, start + length).
void PlaceAxis(float parentStart, float parentLength, float anchorMin, float anchorMax, float pivot, float size,
               float offset, float scale, float& start, float& length) {
  const float a0 = parentStart + parentLength * anchorMin;
  const float a1 = parentStart + parentLength * anchorMax;
  // Equal anchors mean a fixed size around one point: parent 0 to 1080, anchor 0.5, pivot 0.5,
  // size 100, offset 10 and scale 2 give length 200 and start 540 + 20 - 100 = 460.
  if (anchorMin == anchorMax) {
    length = size * scale;
    start = a0 + offset * scale - pivot * length;
  } else {
    // With split anchors the parent decides the length, so size and pivot play no part and the
    // offset only shifts the box.
    length = a1 - a0;
    start = a0 + offset * scale;
  }
}

ScreenBox Place(const eng::GameObject& object, const eng::GameObject& canvas, float scale, int screenWidth,
                int screenHeight) {
  if (&object == &canvas) return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  // The canvas is the object itself or one of its ancestors, so the recursion meets it before the
  // parents run out.
  const ScreenBox parent = Place(*object.Parent(), canvas, scale, screenWidth, screenHeight);
  const eng::RectArea* area = object.GetComponent<eng::RectArea>();
  // A plain grouping object takes up its parent's box unchanged.
  if (area == nullptr) return parent;
  ScreenBox box;
  PlaceAxis(parent.x, parent.width, area->anchorMin.x, area->anchorMax.x, area->pivot.x, area->size.x,
            area->anchoredPosition.x, scale, box.x, box.width);
  PlaceAxis(parent.y, parent.height, area->anchorMin.y, area->anchorMax.y, area->pivot.y, area->size.y,
            area->anchoredPosition.y, scale, box.y, box.height);
  return box;
}

}  // namespace

std::optional<ScreenBox> CanvasLayout::BoxOf(const eng::GameObject& object, int screenWidth, int screenHeight) {
  const eng::GameObject* canvas = CanvasRoot(object);
  if (canvas == nullptr) return std::nullopt;
  return Place(object, *canvas, CanvasScale(*canvas, screenWidth, screenHeight), screenWidth, screenHeight);
}

std::optional<ScreenBox> CanvasLayout::BoxOf(const eng::GameObject& object) {
  const eng::Engine& engine = object.GetEngine();
  return BoxOf(object, engine.ScreenWidth(), engine.ScreenHeight());
}

float CanvasLayout::ScaleOf(const eng::GameObject& object, int screenWidth, int screenHeight) {
  const eng::GameObject* canvas = CanvasRoot(object);
  return canvas == nullptr ? 1.0f : CanvasScale(*canvas, screenWidth, screenHeight);
}

bool CanvasLayout::IsOnCanvas(const eng::GameObject& object) { return CanvasRoot(object) != nullptr; }

}  // namespace exitrow
