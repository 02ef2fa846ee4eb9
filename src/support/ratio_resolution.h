#pragma once

namespace exitrow {

// The screen ratio: the screen's long side divided by its short side (2400 × 1080 and 1080 × 2400
// both give 2.222…). Phones are above 1.5, tablets at or below it.
class RatioResolution {
 public:
  RatioResolution() = delete;

  // For the engine's current screen; 1 while the screen has no size (a minimised window).
  static float GetResolution();
  static float GetResolution(int width, int height);
};

}  // namespace exitrow
