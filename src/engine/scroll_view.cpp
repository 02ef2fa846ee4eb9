#include "engine/scroll_view.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"

namespace eng {

RectArea* ScrollView::View() const { return viewport != nullptr ? viewport : gameObject()->GetComponent<RectArea>(); }

Rect ScrollView::ViewRect() const {
  const RectArea* view = View();
  const auto rect = view != nullptr ? view->CanvasRect() : std::nullopt;
  return rect.value_or(Rect{});
}

namespace {

// One axis: how far the content [lo, lo + size) must move to sit within the view [vlo, vlo + vsize).
// Larger content covers the view; smaller content starts at `startAtLow` (left) or ends at the view's
// high end (top).
float AxisCorrection(float lo, float size, float vlo, float vsize, bool startAtLow) {
  if (size <= vsize) return startAtLow ? vlo - lo : (vlo + vsize) - (lo + size);
  if (lo > vlo) return vlo - lo;
  if (lo + size < vlo + vsize) return (vlo + vsize) - (lo + size);
  return 0;
}

}  // namespace

Vec2 ScrollView::Correction() const {
  if (content == nullptr) return {};
  const auto c = content->CanvasRect();
  if (!c) return {};
  const Rect v = ViewRect();
  return {AxisCorrection(c->x, c->width, v.x, v.width, true), AxisCorrection(c->y, c->height, v.y, v.height, false)};
}

void ScrollView::MoveContent(Vec2 delta) {
  if (content == nullptr) return;
  const Vec2 before = content->anchoredPosition;
  content->anchoredPosition = before + Vec2{horizontal ? delta.x : 0, vertical ? delta.y : 0};
  content->anchoredPosition = content->anchoredPosition + Correction();
  if (content->anchoredPosition != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::SetContentPosition(Vec2 anchoredPosition) {
  if (content == nullptr) return;
  MoveContent(anchoredPosition - content->anchoredPosition);
}

Vec2 ScrollView::ScrollOffset() const {
  if (content == nullptr) return {};
  const auto c = content->CanvasRect();
  if (!c) return {};
  const Rect v = ViewRect();
  return {v.x - c->x, c->yMax() - v.yMax()};
}

Vec2 ScrollView::normalizedPosition() const {
  if (content == nullptr) return {};
  const auto c = content->CanvasRect();
  if (!c) return {};
  const Rect v = ViewRect();
  const float rangeX = c->width - v.width;
  const float rangeY = c->height - v.height;
  return {rangeX > 0 ? (v.x - c->x) / rangeX : 0, rangeY > 0 ? (v.y - c->y) / rangeY : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  if (content == nullptr) return;
  const auto c = content->CanvasRect();
  if (!c) return;
  const Rect v = ViewRect();
  const float rangeX = std::max(0.0f, c->width - v.width);
  const float rangeY = std::max(0.0f, c->height - v.height);
  // Where the content's lower-left corner goes, then the move that takes it there.
  const Vec2 target{v.x - position.x * rangeX, v.y - position.y * rangeY};
  MoveContent(target - c->Min());
}

void ScrollView::OnBeginDrag(const PointerEvent& /*event*/) {
  dragging_ = true;
  velocity_ = {};
  onBeginDrag.Invoke();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  const Vec2 delta = event.CanvasDelta();
  MoveContent(delta);
  if (event.deltaTime > 0) {
    // Smoothed, so one uneven frame does not decide the glide.
    const Vec2 now = delta * (1 / event.deltaTime);
    velocity_ = velocity_ * 0.5f + now * 0.5f;
  }
  lastDragFrame_ = GetEngine().FrameCount();
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
  dragging_ = false;
  // Held still before the release: no glide.
  if (!inertia || GetEngine().FrameCount() - lastDragFrame_ > 2) velocity_ = {};
  onEndDrag.Invoke();
}

void ScrollView::Update() {
  if (dragging_ || !inertia || content == nullptr) return;
  if (std::abs(velocity_.x) < 1 && std::abs(velocity_.y) < 1) {
    velocity_ = {};
    return;
  }
  const float dt = GetEngine().UnscaledDeltaTime();
  const Vec2 before = content->anchoredPosition;
  const Vec2 step = velocity_ * dt;
  MoveContent(step);
  const Vec2 moved = content->anchoredPosition - before;
  // Stopped by an edge on an axis: no more glide there.
  if (std::abs(moved.x - (horizontal ? step.x : 0)) > 0.01f) velocity_.x = 0;
  if (std::abs(moved.y - (vertical ? step.y : 0)) > 0.01f) velocity_.y = 0;
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
}

}  // namespace eng
