#pragma once

#include "engine/component.h"
#include "engine/coroutine.h"

namespace eng {
class GameObject;
}

namespace platform {

class KeyValueStore;

// The one per-frame save hook of the key-value store: while enabled it saves the store at the end of
// every frame in which something was written, so a crash loses at most the writes of the frame it
// happens in; it also saves when it is disabled or destroyed and when the app is paused (the system
// may end a paused app without another frame). Writes made during the end-of-frame destruction of
// objects (OnDestroy) are saved at the end of the next frame, or by the saver's own OnDestroy.
//
// One saver serves an engine. The host puts one on a persistent object; the game's controllers that
// write call EnsureOn, which adds one only where no host did (tests, a bare scene).
class StoreSaver : public eng::Component {
 public:
  // Saves whichever store is installed (Store()) when it saves; none installed, nothing to save.
  StoreSaver() = default;
  // Saves this store, which must outlive the component.
  explicit StoreSaver(KeyValueStore& store) : store_(&store) {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Adds a saver to the object unless the engine already runs one.
  static void EnsureOn(eng::GameObject& object);

 private:
  eng::Coroutine SaveAtEndOfFrames();
  void SaveIfWritten();

  KeyValueStore* store_ = nullptr;
};

}  // namespace platform
