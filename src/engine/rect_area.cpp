/*
 * Converts between the two ways of writing an element's rectangle, as corner offsets or as pivot
 * position with size, and resolves it against a parent. The offsets are computed from the stored
 * fields, and PlaceIn adds them to the anchor points. Canvas and screen rectangles are asked of
 * the canvas functions at each call, not kept here.
 */
#include "engine/rect_area.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/engine.h"

namespace eng {

Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x);
  const float y0 = std::max(y, o.y);
  const float x1 = std::min(xMax(), o.xMax());
  const float y1 = std::min(yMax(), o.yMax());
  // Spans of 0 to 10 and 20 to 30 would give 10 - 20 = -10, which is raised to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 RectArea::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectArea::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectArea::SetOffsetMin(Vec2 offset) {
  // Moves one corner and leaves the other: with pivot 0.5 and offsets -50 and 50, a new minimum of
  // -30 gives size 80 and position 10, so the maximum stays 50.
  const Vec2 change = offset - offsetMin();
  sizeDelta = sizeDelta - change;
  anchoredPosition = anchoredPosition + Vec2{change.x * (1 - pivot.x), change.y * (1 - pivot.y)};
}

void RectArea::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - offsetMax();
  sizeDelta = sizeDelta + change;
  anchoredPosition = anchoredPosition + Vec2{change.x * pivot.x, change.y * pivot.y};
}

void RectArea::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

void RectArea::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 at, Vec2 size) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = at;
  sizeDelta = size;
}

Rect RectArea::PlaceIn(const Rect& parent) const {
  const Vec2 a0{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 a1{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  // In a parent 400 wide at x 0, anchors 0.25 and 0.5 with zero offsets give x 100 and width 100.
  const Vec2 lo = a0 + offsetMin();
  const Vec2 hi = a1 + offsetMax();
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
Vec2 ParentSize(const RectArea& area) {
  const GameObject* parent = area.gameObject()->Parent();
  if (parent == nullptr) return {};
  const auto rect = CanvasRectOf(*parent, area.GetEngine().ScreenWidth(), area.GetEngine().ScreenHeight());
  return rect ? rect->Size() : Vec2{};
}
}  // namespace

void RectArea::SetSizeWithCurrentAnchors(int axis, float size) {
  // In a parent 400 wide, anchors 0 to 1 and a size of 300 store -100. Without a parent or a
  // canvas the span is 0, so the size is stored as given.
  const Vec2 span = AnchorSpan(ParentSize(*this));
  if (axis == 0) {
    sizeDelta.x = size - span.x;
  } else {
    sizeDelta.y = size - span.y;
  }
}

std::optional<Rect> RectArea::CanvasRect() const {
  return CanvasRectOf(*gameObject(), GetEngine().ScreenWidth(), GetEngine().ScreenHeight());
}

std::optional<Rect> RectArea::ScreenRect() const { return ScreenRectOf(*gameObject()); }

std::optional<Rect> RectArea::ScreenRect(int screenWidth, int screenHeight) const {
  return ScreenRectOf(*gameObject(), screenWidth, screenHeight);
}

Vec2 RectArea::Size() const {
  if (const auto rect = CanvasRect()) return rect->Size();
  return sizeDelta;  // under no canvas: its own size
}

}  // namespace eng
