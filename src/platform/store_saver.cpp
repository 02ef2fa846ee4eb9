/*
 * The coroutine and the disable, destroy and pause hooks all end in SaveIfWritten, which does
 * nothing without unsaved writes, so overlapping hooks cost no extra save.
 */
#include "platform/store_saver.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace platform {

void StoreSaver::OnEnable() { StartCoroutine(SaveAtEndOfFrames()); }

void StoreSaver::OnDisable() { SaveIfWritten(); }

void StoreSaver::OnDestroy() { SaveIfWritten(); }

void StoreSaver::OnApplicationPause(bool paused) {
  if (paused) SaveIfWritten();
}

void StoreSaver::EnsureOn(eng::GameObject& object) {
  if (object.GetEngine().FindObjectOfType<StoreSaver>() == nullptr) object.AddComponent<StoreSaver>();
}

eng::Coroutine StoreSaver::SaveAtEndOfFrames() {
  for (;;) {
    co_await eng::EndOfFrame{};
    SaveIfWritten();
  }
}

void StoreSaver::SaveIfWritten() {
  // Looked up at each save, so a store installed later is found; Current() is read because Store()
  // throws when none is installed.
  KeyValueStore* store = store_ != nullptr ? store_ : Services::Current().keyValueStore;
  if (store != nullptr && store->HasUnsavedWrites()) store->Save();
}

}  // namespace platform
