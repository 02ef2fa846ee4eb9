#pragma once

#include "engine/vec3.h"

namespace eng {

// Pointer and key state as the game reads it during a frame: one primary pointer (mouse button or
// first touch), the number of touches, and the Android back key. Screen positions are in pixels with
// the origin at the bottom-left corner and y upward (a host with a top-left origin flips y).
//
// The host (or a test) reports events between frames with the Host* calls; the engine makes them the
// frame's state in the input step at the start of Engine::Step. "Down" and "up" are true only in the
// frame that follows the event; a press and a release between the same two frames show as both.
class Input {
 public:
  // --- Read by the game during a frame.
  int touchCount() const { return touchCount_; }
  bool GetPrimaryDown() const { return down_; }
  bool GetPrimaryUp() const { return up_; }
  bool GetPrimaryHeld() const { return held_; }
  Vec2 pointerPosition() const { return position_; }
  // The Android back key went down this frame and nobody has used it yet.
  bool BackPressed() const { return back_ && !backUsed_; }
  // Marks this frame's back key as handled, so later readers see BackPressed() false.
  void UseBack() { backUsed_ = true; }

  // --- Written by the host between frames.
  void HostPointerDown(Vec2 screen);
  void HostPointerMove(Vec2 screen);
  void HostPointerUp(Vec2 screen);
  void HostSetTouchCount(int count) { pendingTouchCount_ = count; }
  void HostBackKey() { pendingBack_ = true; }

  // The engine's input step.
  void BeginFrame();

 private:
  int touchCount_ = 0;
  bool down_ = false;
  bool up_ = false;
  bool held_ = false;
  bool back_ = false;
  bool backUsed_ = false;
  Vec2 position_;

  int pendingTouchCount_ = 0;
  bool pendingDown_ = false;
  bool pendingUp_ = false;
  bool pendingHeld_ = false;
  bool pendingBack_ = false;
  Vec2 pendingPosition_;
};

}  // namespace eng
