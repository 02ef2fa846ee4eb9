#include "engine/input.h"

namespace eng {

void Input::HostPointerDown(Vec2 screen) {
  pendingDown_ = true;
  pendingHeld_ = true;
  pendingPosition_ = screen;
}

void Input::HostPointerMove(Vec2 screen) { pendingPosition_ = screen; }

void Input::HostPointerUp(Vec2 screen) {
  pendingUp_ = true;
  pendingHeld_ = false;
  pendingPosition_ = screen;
}

void Input::BeginFrame() {
  down_ = pendingDown_;
  up_ = pendingUp_;
  held_ = pendingHeld_;
  back_ = pendingBack_;
  backUsed_ = false;
  position_ = pendingPosition_;
  touchCount_ = pendingTouchCount_;
  pendingDown_ = false;
  pendingUp_ = false;
  pendingBack_ = false;
}

}  // namespace eng
