#pragma once

#include <string>
#include <string_view>

#include "engine/application.h"

namespace platform {

// A rectangle of the screen in pixels, origin at the bottom-left corner.
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The screen, the device and the system around the game. Main thread only. The frame rate and ending
// the app are the engine's (eng::Application), which every component and the screen manager reach.
class AppFacilities {
 public:
  virtual ~AppFacilities() = default;

  // Screen size in pixels; it may change between frames (rotation, window resize).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // The part of the screen clear of notches and rounded corners; the whole screen where there are none.
  virtual ScreenRect SafeArea() const = 0;

  // The app's own version text, "1.4.0".
  virtual std::string Version() const = 0;
  // What this implementation runs on; the host tells the engine (eng::Application::platform), where
  // the game reads it.
  virtual eng::RuntimePlatform Platform() const = 0;

  // The device for the silent login: its model name, its operating system description, and its
  // Android ID (a stable per-install identifier off Android). The id is a login credential: never
  // log it in full.
  virtual std::string DeviceModel() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string DeviceId() const = 0;

  // Hands the address to the system (browser or store app).
  virtual void OpenURL(std::string_view url) = 0;

  // The system clipboard's text, for board codes the player shares and pastes. Reading gives what was
  // copied last, here or in another app; empty when the clipboard holds no text.
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual std::string ClipboardText() const = 0;

  // A message for the player from the host (why saved progress could not be read, or why new
  // progress cannot be saved); handed out once, empty when there is none.
  virtual std::string TakeNotice() { return {}; }
};

}  // namespace platform
