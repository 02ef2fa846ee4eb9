#include "platform/real/store_auto_save.h"

#include "platform/real/sqlite_key_value_store.h"

namespace platform::real {

void StoreAutoSave::OnEnable() { StartCoroutine(SaveEachFrame()); }

void StoreAutoSave::OnApplicationPause(bool paused) {
  // The system may end a paused app without another frame.
  if (paused) SaveIfDirty();
}

void StoreAutoSave::OnDestroy() { SaveIfDirty(); }

eng::Coroutine StoreAutoSave::SaveEachFrame() {
  for (;;) {
    co_await eng::EndOfFrame{};
    SaveIfDirty();
    co_await eng::NextFrame{};
  }
}

void StoreAutoSave::SaveIfDirty() {
  if (store_.IsDirty()) store_.Commit();
}

}  // namespace platform::real
