// Random play: presses, drags, swipes and back keys at random across every screen and popup, many
// runs of a few thousand frames each, each from a fresh install. A run ends with no crash, no
// sanitizer report (under the asan preset) and no error line in the log.
//
// CI runs a short form; scripts/monkey takes the number of runs (EXITROW_MONKEY_RUNS) and frames per
// run (EXITROW_MONKEY_FRAMES).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "desktop_host.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "reference_image.h"
#include "scenes/ui_table.h"
#include "sdl_events.h"

namespace exitrow::desktop {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr) return fallback;
  const int n = std::atoi(value);
  return n > 0 ? n : fallback;
}

// Error lines from any thread (the embedded server logs from its own).
class ErrorLines {
 public:
  ErrorLines() {
    eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
      if (level != eng::LogLevel::Error) return;
      std::lock_guard lock(mutex_);
      lines_.emplace_back(text);
    });
  }
  ~ErrorLines() { eng::Log::SetSink({}); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

bool OnTitle() {
  return eng::ScreenManager::Instance() != nullptr && eng::ScreenManager::Instance()->CurrentId() == "main";
}

bool AnyPopup() {
  const auto* popups = eng::PopupManager::Instance();
  if (popups == nullptr) return false;
  for (const PopupRow& row : PopupTable()) {
    if (popups->IsShowing(row.id)) return true;
  }
  return false;
}

// The screen and the popups on show, for the summary of where the runs went.
void Note(std::set<std::string>& seen) {
  if (const auto* screens = eng::ScreenManager::Instance()) seen.insert("screen:" + std::string(screens->CurrentId()));
  if (const auto* popups = eng::PopupManager::Instance()) {
    for (const PopupRow& row : PopupTable()) {
      if (popups->IsShowing(row.id)) seen.insert("popup:" + std::string(row.id));
    }
  }
}

class Monkey {
 public:
  Monkey(DesktopHost& host, unsigned seed) : host_(host), random_(seed) {}

  // One frame of random input; false once the game has ended (the back key on the title screen).
  bool Frame() {
    const int roll = Pick(0, 999);
    if (!pressed_ && roll < 60) {
      Press(RandomPoint());
      holdFrames_ = Pick(0, 3);
    } else if (!pressed_ && roll < 100) {
      Press(RandomPoint());
      // A drag or a swipe: many small moves, or a few long ones.
      dragTarget_ = RandomPoint();
      holdFrames_ = Pick(2, 30);
    } else if (!pressed_ && roll < 104 && (!OnTitle() || AnyPopup())) {
      // The back key everywhere but on the bare title screen, where it would end the game.
      Key(SDLK_ESCAPE);
    }
    if (pressed_) {
      if (dragTarget_) {
        at_.x += (dragTarget_->x - at_.x) / static_cast<float>(holdFrames_ + 1);
        at_.y += (dragTarget_->y - at_.y) / static_cast<float>(holdFrames_ + 1);
        Mouse(SDL_MOUSEMOTION, at_);
      }
      if (holdFrames_-- <= 0) {
        Mouse(SDL_MOUSEBUTTONUP, at_);
        pressed_ = false;
        dragTarget_.reset();
      }
    }
    return host_.Frame();
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  SDL_FPoint RandomPoint() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(host_.Window(), &w, &h);
    return {static_cast<float>(Pick(0, w - 1)), static_cast<float>(Pick(0, h - 1))};
  }
  void Press(SDL_FPoint at) {
    at_ = at;
    pressed_ = true;
    Mouse(SDL_MOUSEBUTTONDOWN, at);
  }
  void Mouse(Uint32 type, SDL_FPoint at) {
    SDL_Event event = MouseEvent(type, at, SDL_GetWindowID(host_.Window()));
    SDL_PushEvent(&event);
  }
  void Key(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.windowID = SDL_GetWindowID(host_.Window());
      event.key.keysym.sym = key;
      SDL_PushEvent(&event);
    }
  }

  DesktopHost& host_;
  std::mt19937 random_;
  bool pressed_ = false;
  int holdFrames_ = 0;
  SDL_FPoint at_{};
  std::optional<SDL_FPoint> dragTarget_;
};

TEST(MonkeyTest, RandomPlayOnEveryScreenEndsWithoutACrashOrAnErrorLine) {
  const int runs = EnvInt("EXITROW_MONKEY_RUNS", 2);
  const int frames = EnvInt("EXITROW_MONKEY_FRAMES", 1500);
  const char* driver = std::getenv("EXITROW_TEST_VIDEO_DRIVER");
  setenv("SDL_VIDEODRIVER", driver != nullptr ? driver : "dummy", 1);
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(dataHome, nullptr);
  int ended = 0;
  std::set<std::string> seen;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ErrorLines errors;
    HostOptions options;
    options.contentDir = SourceDir() / "tests" / "desktop" / "fixtures" / "content";
    options.dataDir = std::filesystem::path(dataHome) / ("monkey-" + std::to_string(run));
    std::filesystem::remove_all(options.dataDir);
    options.width = 270;
    options.height = 480;
    options.softwareRenderer = true;
    options.fixedDeltaTime = 1.0 / 60.0;
    options.audio = false;
    options.openLinks = false;
    {
      DesktopHost host(options);
      ASSERT_TRUE(host.Start());
      // The start-up waits on the embedded server's threads: play starts on the title screen.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (!OnTitle() && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(host.Frame());
      ASSERT_TRUE(OnTitle()) << "the title screen never showed";
      Monkey monkey(host, static_cast<unsigned>(run) + 1);
      for (int frame = 0; frame < frames; ++frame) {
        if (!monkey.Frame()) {
          ++ended;
          break;
        }
        Note(seen);
      }
    }
    const std::vector<std::string> lines = errors.Take();
    for (const std::string& line : lines) ADD_FAILURE() << "error line: " << line;
  }
  std::string visited;
  for (const std::string& name : seen) visited += " " + name;
  std::cout << "monkey: " << runs << " runs of up to " << frames << " frames, " << ended
            << " ended by the back key on the title screen; seen:" << visited << "\n";
}

}  // namespace
}  // namespace exitrow::desktop
