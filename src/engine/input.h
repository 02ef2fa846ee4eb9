#pragma once

#include "engine/vec3.h"

namespace eng {

// Pointer and key state as the game reads it during a frame: one primary pointer (mouse button or
// first touch), the number of touches, and the Android back key. Screen positions are in pixels with
// the origin at the bottom-left corner and y upward (a host with a top-left origin flips y).
//
// The host (or a test) reports events between frames with the Host* calls; the engine makes them the
// frame's state in the input step at the start of Engine::Step. "Down" and "up" are true only in the
// frame that shows the event. A press is always shown at its own position: whatever follows it
// between the same two frames (moves, the release, a second press) waits for the frame after, so a
// quick flick picks what was under the finger, and a quick tap shows its press and then its release.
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

  // Pointer events gathered for one frame.
  struct PointerEvents {
    bool down = false;
    bool up = false;
    bool held = false;
    bool moved = false;
    Vec2 position;
  };
  // Once `next_` holds a press, what follows it goes to `later_`, shown one frame after.
  PointerEvents& Target() { return next_.down ? later_ : next_; }

  int pendingTouchCount_ = 0;
  bool pendingBack_ = false;
  PointerEvents next_;
  PointerEvents later_;
};

}  // namespace eng
