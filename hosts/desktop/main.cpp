// The desktop game: opens the window and plays until it is closed.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>

#include "base/log.h"
#include "desktop_host.h"

int main(int argc, char** argv) {
  exitrow::desktop::HostOptions options;
  std::string contentDir;
  std::string dataDir;
  std::string screenshot;
  int frames = 0;
  // Read before the command line is parsed; --backend writes to the same field, so the flag wins
  // over the environment.
  if (const char* backend = std::getenv("EXITROW_BACKEND_URL")) options.backendUrl = backend;

  CLI::App app{"Exit Row: slide the blocks until the red one leaves through the right edge of its row."};
  app.add_option("--content", contentDir, "Folder of the shipped content (levels, modes.json, title.json)");
  app.add_option("--data", dataDir, "Folder for saved progress (default: $XDG_DATA_HOME/exitrow)");
  app.add_option("--backend", options.backendUrl,
                 "Backend base address (default: $EXITROW_BACKEND_URL, or a local title server in the game)");
  app.add_option(
      "--title-id", options.titleId,
      "Backend title id (default: $EXITROW_BACKEND_TITLE_ID, content/settings.json, then content/title.json)");
  app.add_option("--width", options.width, "Window width in pixels (default: a phone's shape fitted to the display)")
      ->check(CLI::Range(180, 4096));
  app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(320, 4096));
  app.add_option("--notch", options.notch, "Simulate a phone's notch this many pixels deep (0: none)")
      ->check(CLI::Range(0, 400));
  app.add_flag("--software", options.softwareRenderer, "Draw with SDL's software renderer");
  // The leading ! makes a negated flag: giving --no-sound sets audio to false.
  app.add_flag("!--no-sound", options.audio, "Run silent");
  app.add_option("--fixed-dt", options.fixedDeltaTime, "Seconds per frame on a virtual clock (0: real time)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--frames", frames, "Quit after this many frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", screenshot, "Write the last frame to this BMP file when quitting");
  // On --help or a bad value the macro returns from main with CLI11's exit code, before the host
  // is created.
  CLI11_PARSE(app, argc, argv);
  // The folders pass through local strings so that HostOptions keeps its own value when a flag is
  // left out or empty.
  if (!contentDir.empty()) options.contentDir = contentDir;
  if (!dataDir.empty()) options.dataDir = dataDir;

  exitrow::desktop::DesktopHost host(options);
  if (!host.Start()) return 1;
  // Counts finished frames: with --frames 3, Frame runs three times and the loop breaks at frame
  // 3. With 0, only Frame returning false ends it.
  for (int frame = 1; host.Frame(); ++frame) {
    if (frames > 0 && frame >= frames) break;
  }
  // Runs after the last frame, while the host still exists; a failed write shows in the exit code.
  if (!screenshot.empty() && !host.SaveScreenshot(screenshot)) return 1;
  return 0;
}
