#pragma once

#include <SDL.h>

namespace exitrow::desktop {

// A left-button mouse event at a window position, as SDL would queue it: motion carries the held
// button, presses and releases carry one click.
inline SDL_Event MouseEvent(Uint32 type, SDL_FPoint at, Uint32 windowId) {
  SDL_Event event{};
  event.type = type;
  const auto x = static_cast<Sint32>(at.x);
  const auto y = static_cast<Sint32>(at.y);
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = windowId;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

}  // namespace exitrow::desktop
