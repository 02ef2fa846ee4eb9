#pragma once

#include "engine/vec3.h"

namespace eng {

// What an interface widget hears of the primary pointer, from the pointer router
// (engine/pointer_router.h). Positions are screen pixels, origin bottom-left.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  // Movement since the previous event, in screen pixels.
  Vec2 delta;
  // Screen pixels per canvas unit of the widget's canvas: delta / canvasScale is the movement in the
  // units the widget's rectangles are written in.
  float canvasScale = 1;
  // Seconds since the previous event (real time, not scaled by the game clock).
  float deltaTime = 0;

  Vec2 CanvasDelta() const { return delta * (canvasScale > 0 ? 1 / canvasScale : 1); }
};

// The roles a widget component takes; it derives from Component and from the roles it plays. The
// router finds each role on the object hit or the nearest object above it that plays it.

// A press and release on the same widget, without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// The pointer went down on the widget, and later came up (wherever it is then).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

// A drag: begins once the pointer has moved past the router's threshold while held, then one OnDrag
// per frame with movement, and OnEndDrag at the release. A drag cancels the click.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace eng
