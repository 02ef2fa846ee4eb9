#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
}  // namespace eng

namespace exitrow::desktop {

class DesktopAdLayer;
class SceneRenderer;

struct HostOptions {
  // The shipped content: level packs, modes.json, title.json, sounds.
  std::filesystem::path contentDir;
  // The artwork (SVG files). Empty: the content folder's art/, or the shipped one when a content
  // folder of other levels has none.
  std::filesystem::path artDir;
  // Saved progress, the device id and the local server's players. Empty: $XDG_DATA_HOME/exitrow,
  // or ~/.local/share/exitrow.
  std::filesystem::path dataDir;
  // The backend's base address ("https://host:port"). Empty: the title server runs inside the
  // game on 127.0.0.1.
  std::string backendUrl;
  // The title on that backend. Empty: the one content/title.json names.
  std::string titleId;
  // The window's size in pixels. 0: a portrait phone of 540 x 960, made smaller to fit the display.
  // The player may resize it; the scenes follow in the next frame.
  int width = 0;
  int height = 0;
  // > 0: a phone's notch of this many window pixels, drawn at the top edge (the left one when the
  // window is wider than tall) and left out of the safe area the game is told.
  int notch = 0;
  // > 0: a virtual clock that moves this many seconds per frame (tests, recordings), with no frame
  // pacing. 0: the wall clock, paced by vsync or to 60 frames a second.
  double fixedDeltaTime = 0;
  // Set: the local date and time stand still at this (pictures and tests that show today's daily
  // board or bonus). Unset: the computer's clock.
  std::optional<std::chrono::local_seconds> localTime;
  // Frame waits out the rest of a frame's time (or vsync). Off, the caller paces the frames (a
  // browser calls each one from its animation frame, and a page must never block).
  bool paced = true;
  // Draw at the display's own pixels where the window's units are larger (a browser's device
  // pixel ratio); the scenes get the pixel size.
  bool highDpi = false;
  // SDL's software renderer (no GPU; what the window tests use).
  bool softwareRenderer = false;
  bool audio = true;
  std::filesystem::path fontFile;
  // Where F12 writes screenshots (BMP). Empty: the data folder.
  std::filesystem::path screenshotDir;
  std::string windowTitle = "Exit Row";
  // Links (store page, privacy policy, offerwalls) go to the system's browser; off, they go nowhere
  // (random-play tests press every button).
  bool openLinks = true;
};

// Where the next F12 screenshot goes in `dir`: "exitrow-<N>.bmp", N one above the highest present.
std::filesystem::path NextScreenshotFile(const std::filesystem::path& dir);

// The desktop game: an SDL window that shows the engine's scenes and feeds it mouse, touch and keys.
// Start wires the real facilities (SQLite store, libcurl backend client, the embedded title server
// when no backend is named, SDL audio, the content folder's texts) and loads the start scene; each
// Frame then reports input, steps the engine, draws and presents.
class DesktopHost {
 public:
  explicit DesktopHost(HostOptions options);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // False (with the reason logged) when the window, the data folder or the backend cannot be set up.
  bool Start();
  // One frame; false once the game should end (window closed, the game quit).
  bool Frame();
  // Frames until the game ends; the process exit code.
  int Run();

  eng::Engine& Engine();
  SDL_Window* Window() const;
  SDL_Renderer* Renderer() const;
  // What draws the scenes (valid after Start): what it drew last, for tests that measure it.
  const SceneRenderer& Drawing() const;
  // The banner and the rewarded-video overlay (valid after Start).
  DesktopAdLayer& Ads();
  const HostOptions& Options() const;
  // Window coordinates of a world point seen through the main camera (for tests that drive the
  // pointer with SDL events), and of a screen pixel with the engine's bottom-left origin.
  SDL_FPoint WorldToWindow(float x, float y) const;
  SDL_FPoint ScreenToWindow(float x, float y) const;

  // Frames drawn and presented so far; a frame in which nothing moved is not.
  uint64_t PresentedFrames() const;

  // The frame as it stands, drawn again and read back (ARGB8888); the caller frees it.
  SDL_Surface* CaptureFrame();
  // CaptureFrame written as a BMP; false (logged) on failure.
  bool SaveScreenshot(const std::filesystem::path& file);

  // The data folder the options name, or the default one.
  static std::filesystem::path DefaultDataDir();
  static std::filesystem::path DefaultContentDir();
  static std::filesystem::path DefaultFontFile();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace exitrow::desktop
