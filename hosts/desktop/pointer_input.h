#pragma once

#include <SDL.h>

#include <optional>
#include <set>

#include "engine/input.h"

namespace exitrow::desktop {

// Turns SDL's mouse, touch and key events into the engine's pointer state, nothing more. The
// primary pointer is the left mouse button or the first finger down; window coordinates (origin
// top-left, in window units) become screen pixels with the origin bottom-left. The mouse events SDL
// synthesises from touches are ignored, so a tap counts once. Escape and the Android back key are
// the back key.
class PointerInput {
 public:
  // Window size in window units and the drawable size in pixels (they differ on high-DPI screens).
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // True when the event was pointer or key input and has been reported.
  bool Handle(const SDL_Event& event, eng::Input& input);

  int TouchCount() const { return static_cast<int>(fingers_.size()); }

 private:
  eng::Vec2 FromWindow(float x, float y) const;
  eng::Vec2 FromTouch(float x, float y) const;

  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  bool mouseDown_ = false;
  std::set<SDL_FingerID> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
};

}  // namespace exitrow::desktop
