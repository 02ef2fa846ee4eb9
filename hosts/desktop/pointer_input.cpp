/*
 * Translates SDL events into calls on the engine's input, merging mouse and touch into one
 * pointer. Window or touch coordinates are first scaled to pixels and flipped vertically, using
 * the sizes last set, so those must be updated after a resize. The held mouse button and the
 * primary finger are remembered between events and decide which later moves and releases count.
 */
#include "pointer_input.h"

#include <algorithm>

namespace exitrow::desktop {

// The minimum of 1 keeps FromWindow from dividing by zero when a size is reported as 0.
void PointerInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
}

// With a 400 x 800 window on 800 x 1600 pixels, a click at (100, 200) scales by 2 and flips to
// (200, 1200).
eng::Vec2 PointerInput::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

// SDL gives touches as fractions of the window, so only the pixel size matters: y 0.25 of 1600
// pixels becomes 1200.
eng::Vec2 PointerInput::FromTouch(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

bool PointerInput::Handle(const SDL_Event& event, eng::Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      mouseDown_ = true;
      input.HostPointerDown(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press was taken here, so the engine gets no up without a
      // down.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
        return false;
      }
      mouseDown_ = false;
      input.HostPointerUp(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // While a finger leads, mouse motion must not drag the pointer away from it.
      if (event.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_) return false;
      input.HostPointerMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      fingers_.insert(event.tfinger.fingerId);
      input.HostSetTouchCount(TouchCount());
      // Later fingers only raise the touch count; they never move the pointer.
      if (!primaryFinger_ && !mouseDown_) {
        primaryFinger_ = event.tfinger.fingerId;
        input.HostPointerDown(FromTouch(event.tfinger.x, event.tfinger.y));
      }
      return true;
    case SDL_FINGERMOTION:
      if (primaryFinger_ == event.tfinger.fingerId) input.HostPointerMove(FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      fingers_.erase(event.tfinger.fingerId);
      input.HostSetTouchCount(TouchCount());
      if (primaryFinger_ == event.tfinger.fingerId) {
        // Fingers still down do not take over; the next new touch can become primary.
        primaryFinger_.reset();
        input.HostPointerUp(FromTouch(event.tfinger.x, event.tfinger.y));
      }
      return true;
    case SDL_KEYDOWN:
      // Auto-repeat is skipped, so holding the key goes back once.
      if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
        input.HostBackKey();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace exitrow::desktop
