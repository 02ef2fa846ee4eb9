/*
 * Forwards reads and writes to the platform's key-value store, while a shared dirty flag gathers
 * the saving. A write only raises the flag; the saver's coroutine, started on enable, turns all
 * the writes of a frame into one save.
 */
#include "support/local_store.h"

#include "engine/game_object.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {

int LocalStore::GetInt(std::string_view key, int defaultValue) { return platform::Store().GetInt(key, defaultValue); }

std::string LocalStore::GetString(std::string_view key, std::string_view defaultValue) {
  return platform::Store().GetString(key, defaultValue);
}

void LocalStore::SetInt(std::string_view key, int value) {
  // The flag goes up after the write, so a write that throws marks nothing.
  platform::Store().SetInt(key, value);
  unsaved_ = true;
}

void LocalStore::SetString(std::string_view key, std::string_view value) {
  platform::Store().SetString(key, value);
  unsaved_ = true;
}

void LocalStore::SaveIfWritten() {
  if (!unsaved_) return;
  unsaved_ = false;
  // Asks the services directly because platform::Store() throws without a store, and this also
  // runs from OnDestroy.
  if (platform::KeyValueStore* store = platform::Services::Current().keyValueStore) store->Save();
}

void LocalStoreSaver::OnEnable() { StartCoroutine(SaveAtEndOfFrames()); }

void LocalStoreSaver::OnDisable() { LocalStore::SaveIfWritten(); }

void LocalStoreSaver::OnDestroy() { LocalStore::SaveIfWritten(); }

void LocalStoreSaver::OnApplicationPause(bool paused) {
  if (paused) LocalStore::SaveIfWritten();
}

void LocalStoreSaver::EnsureOn(eng::GameObject& object) {
  if (object.GetComponent<LocalStoreSaver>() == nullptr) object.AddComponent<LocalStoreSaver>();
}

eng::Coroutine LocalStoreSaver::SaveAtEndOfFrames() {
  for (;;) {
    co_await eng::EndOfFrame{};
    LocalStore::SaveIfWritten();
  }
}

}  // namespace exitrow
