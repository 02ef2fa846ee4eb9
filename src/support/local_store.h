#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

namespace exitrow {

// The device's key-value store as the game's code uses it. Every write marks the store; the
// LocalStoreSaver of the scene saves it once at the end of each frame that wrote, so a crash loses
// at most the writes of the frame it happens in. Reads and writes without an installed store are
// wiring faults (platform::Store() throws).
class LocalStore {
 public:
  LocalStore() = delete;

  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasUnsavedWrites() { return unsaved_; }
  // Saves the store when anything was written since the last save; without a store, forgets.
  static void SaveIfWritten();

 private:
  static inline bool unsaved_ = false;
};

// The per-frame save hook: while enabled it saves the store at the end of every frame in which the
// game wrote to it, and also when it is disabled or destroyed and when the app is paused (the
// system may end a paused app without another frame). The game's controllers that write put one
// on their object if it has none.
class LocalStoreSaver : public eng::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Adds a saver to the object unless it already carries one.
  static void EnsureOn(eng::GameObject& object);

 private:
  eng::Coroutine SaveAtEndOfFrames();
};

}  // namespace exitrow
