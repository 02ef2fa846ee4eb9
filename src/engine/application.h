#pragma once

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

// The running app as the game and the engine see it, the one place for each of these: the platform
// the game logic runs as (Android unless the host sets it, from its platform::AppFacilities), the
// target frame rate the game asks for (the host paces to it), and ending the app (the screen
// manager's back key on the home screen, the game's quit buttons), which the host carries out after
// the frame in which it was requested.
class Application {
 public:
  RuntimePlatform platform = RuntimePlatform::Android;
  // -1: the host's default.
  int targetFrameRate = -1;

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool isPaused() const { return paused_; }

 private:
  friend class Engine;
  bool quitRequested_ = false;
  bool paused_ = false;
};

}  // namespace eng
