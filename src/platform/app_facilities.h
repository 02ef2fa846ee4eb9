#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class RuntimePlatform { Android, IOS, Desktop };

// A rectangle of the screen in pixels, origin at the bottom-left corner.
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The screen and the app around the game. Main thread only.
class AppFacilities {
 public:
  virtual ~AppFacilities() = default;

  // Screen size in pixels; it may change between frames (rotation, window resize).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // The part of the screen clear of notches and rounded corners; the whole screen where there are none.
  virtual ScreenRect SafeArea() const = 0;

  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int TargetFrameRate() const = 0;

  // The app's own version text, "1.4.0".
  virtual std::string Version() const = 0;
  virtual RuntimePlatform Platform() const = 0;

  // The device for the silent login: its model name, its operating system description, and its
  // Android ID (a stable per-install identifier off Android). The id is a login credential: never
  // log it in full.
  virtual std::string DeviceModel() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string DeviceId() const = 0;

  // Hands the address to the system (browser or store app).
  virtual void OpenURL(std::string_view url) = 0;
  // Ends the app after the current frame.
  virtual void Quit() = 0;
};

}  // namespace platform
