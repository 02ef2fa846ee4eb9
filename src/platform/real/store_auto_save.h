#pragma once

#include "engine/component.h"
#include "engine/coroutine.h"

namespace platform::real {

class SqliteKeyValueStore;

// Saves the store at the end of every frame in which something was written, and when the app goes
// to the background or the component goes away, so a crash loses at most the frame it happened in.
// The host puts one on an object of the persistent scene. Writes made during the end-of-frame
// destruction of objects (OnDestroy) are saved at the end of the next frame. The store must outlive
// the component (engine teardown destroys it last of all, with a final save).
class StoreAutoSave : public eng::Component {
 public:
  explicit StoreAutoSave(SqliteKeyValueStore& store) : store_(store) {}

  void OnEnable() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::Coroutine SaveEachFrame();
  void SaveIfDirty();

  SqliteKeyValueStore& store_;
};

}  // namespace platform::real
