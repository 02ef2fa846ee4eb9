// The game in a browser page: the SDL host drawn into the page's canvas, one frame per animation
// frame of the browser. Storage (storage.js) is loaded from IndexedDB before main runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <string>

#include "automation_probe.h"
#include "desktop_host.h"

namespace {

std::unique_ptr<exitrow::desktop::DesktopHost> host;

void Frame() {
  if (host->Frame()) return;
  // The game asked to end (the back key on the title screen): a page cannot close itself, so it
  // stops and says so.
  emscripten_cancel_main_loop();
  host.reset();
  EM_ASM({ Module.exitrowEnded(); });
}

}  // namespace

// The page calls the two exported functions by their C names (-sEXPORTED_FUNCTIONS, shell.html,
// tests/web), so those names stay outside the naming scheme.
// NOLINTBEGIN(readability-identifier-naming)

// The browser's back gesture (shell.html turns it into a call here): the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void exitrow_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
}

// The game's state for browser tests (automation_probe.h); "{}" before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* exitrow_probe() {
  static std::string json;
  json = host ? exitrow::web::ProbeJson(*host) : std::string("{}");
  return json.c_str();
}

// NOLINTEND(readability-identifier-naming)

int main() {
  exitrow::desktop::HostOptions options;
  options.contentDir = "/content";
  options.dataDir = "/data";
  options.fontFile = "/fonts/DejaVuSans.ttf";
  options.screenshotDir = "/tmp";
  options.paced = false;
  options.highDpi = true;
  // The canvas fills the page; the window is its size in CSS pixels, drawn at the device's pixels.
  double width = 0;
  double height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  options.width = std::max(1, static_cast<int>(std::lround(width)));
  options.height = std::max(1, static_cast<int>(std::lround(height)));
  host = std::make_unique<exitrow::desktop::DesktopHost>(options);
  if (!host->Start()) {
    EM_ASM({ Module.exitrowFailed(); });
    return 1;
  }
  // 0: the browser's animation frame paces the loop; it never blocks the page.
  EM_ASM({ Module.exitrowStarted(); });
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
