#pragma once

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

// App facilities the engine itself needs: the platform the game logic runs as (Android unless the
// host says otherwise), the target frame rate the game asks for, and ending the app, which the host
// carries out after the frame in which it was requested.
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
