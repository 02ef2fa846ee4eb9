/*
 * Gathers host pointer events into next_, or later_ once next_ holds a press, and BeginFrame turns
 * one batch per frame into readable state.
 */
#include "engine/input.h"

namespace eng {

void Input::HostPointerDown(Vec2 screen) {
  PointerEvents& target = Target();
  target.down = true;
  target.held = true;
  target.moved = true;
  target.position = screen;
}

void Input::HostPointerMove(Vec2 screen) {
  PointerEvents& target = Target();
  target.moved = true;
  target.position = screen;
}

void Input::HostPointerUp(Vec2 screen) {
  PointerEvents& target = Target();
  target.up = true;
  target.held = false;
  target.moved = true;
  target.position = screen;
}

void Input::BeginFrame() {
  down_ = next_.down;
  up_ = next_.up;
  // A batch of moves alone has held false; copying it would end a drag in progress.
  if (next_.down || next_.up) held_ = next_.held;
  if (next_.moved) position_ = next_.position;
  back_ = pendingBack_;
  backUsed_ = false;
  touchCount_ = pendingTouchCount_;
  pendingBack_ = false;
  next_ = later_;
  later_ = {};
}

}  // namespace eng
