#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

class Canvas;

// An axis-aligned rectangle: x, y its lower-left corner (y upward), in canvas units or screen pixels
// as the call says.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {xMax(), yMax()}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
  // The overlap of two rectangles (empty, not negative, when they miss).
  Rect Intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of an interface element inside its parent's rectangle, in canvas units (the
// reference pixels of its Canvas, engine/canvas.h).
//
//   anchorMin, anchorMax  fractions (0..1) of the parent's rectangle: the anchor points of the
//                         element's lower-left and upper-right corners. Equal anchors on an axis: the
//                         element has its own size there; different: it stretches with the parent.
//   offsetMin, offsetMax  the two corner offsets: lower-left corner from the anchorMin point,
//                         upper-right corner from the anchorMax point.
//   pivot                 the element's own reference point (0..1 of its rectangle).
//   anchoredPosition      the pivot's offset from the anchors' reference point; with sizeDelta (the
//                         size minus the anchors' span) it is the other way of writing the offsets.
//
// The stored fields are anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta; the offsets are
// computed and set through them. The current rectangle (width(), height(), CanvasRect()) follows the
// parent's at every call, so nothing has to be refreshed after the screen changes. An object without a
// RectArea under a canvas takes its parent's rectangle. Object scales play no part.
class RectArea : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // Drawing and the pointer are clipped to this rectangle for everything beneath it (a viewport).
  bool clipsChildren = false;

  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Fills the parent: anchors 0..1, both offsets 0.
  void Stretch();
  // Own size on both axes at the anchor point `anchor`, with the pivot `at` from it.
  void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 at, Vec2 size);
  // Makes the current width (axis 0) or height (axis 1) `size`, keeping the anchors and the pivot.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The current rectangle in canvas units, from the lower-left corner of the canvas. Null under no
  // canvas.
  std::optional<Rect> CanvasRect() const;
  // The same in screen pixels (origin bottom-left), for the engine's screen or a given one.
  std::optional<Rect> ScreenRect() const;
  std::optional<Rect> ScreenRect(int screenWidth, int screenHeight) const;
  Vec2 Size() const;
  float width() const { return Size().x; }
  float height() const { return Size().y; }

  // The anchors' span inside a parent of that size.
  Vec2 AnchorSpan(Vec2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x), parentSize.y * (anchorMax.y - anchorMin.y)};
  }
  // The rectangle inside a parent rectangle (any units).
  Rect PlaceIn(const Rect& parent) const;
};

}  // namespace eng
