#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/rect_area.h"
#include "engine/signal.h"

namespace eng {

// A scroll view: the player drags `content` inside `viewport` (the scroll view's own rectangle when
// unset; it clips what lies outside). The content stays within the viewport: on an axis where it is
// larger it cannot be pulled past its edges, where it is smaller it sits at the top or the left.
// After a release it glides on with the release speed (inertia), slowing by decelerationRate.
//
// normalizedPosition: x 0 at the left end, 1 at the right; y 1 at the top, 0 at the bottom.
// onValueChanged is raised (with the normalized position) whenever the content moves, by drag, glide
// or a call. Interface time is real time, so a paused game clock does not stop it.
//
// Scene builders set viewport, content and the axes; the pointer router drags it; a pager
// (engine/pager.h) or a recycling list (engine/recycling_list.h) drives it from code.
class ScrollView : public Component, public DragHandler {
 public:
  RectArea* viewport = nullptr;
  RectArea* content = nullptr;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  // The share of the glide speed left after one second.
  float decelerationRate = 0.135f;

  Signal<Vec2> onValueChanged;
  Signal<> onBeginDrag;
  Signal<> onEndDrag;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  // The content's anchoredPosition, kept within the viewport as above.
  void SetContentPosition(Vec2 anchoredPosition);
  // The content's offset from the position where its top-left corner meets the viewport's, in canvas
  // units: x grows as the content moves left, y as it moves up (scrolled down).
  Vec2 ScrollOffset() const;
  void StopMovement() { velocity_ = {}; }
  Vec2 velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }
  // The viewport's rectangle, in canvas units.
  Rect ViewRect() const;

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void Update() override;

 private:
  RectArea* View() const;
  // The move that brings the content back within bounds, in canvas units.
  Vec2 Correction() const;
  void MoveContent(Vec2 delta);

  Vec2 velocity_;
  int64_t lastDragFrame_ = 0;
  bool dragging_ = false;
};

}  // namespace eng
