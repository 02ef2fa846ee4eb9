#pragma once

#include <string>
#include <string_view>

namespace platform {

// Persistent integers and strings by key, for per-level bests, settings and the daily bonus.
//
// Contract for every implementation:
// - A key holds one value, an integer or a string; a write of either kind replaces whatever the key
//   held. Reading a key that is missing, or that holds the other kind, gives the default.
// - Keys and values are stored as given, byte for byte, and never interpreted (no key or value ever
//   becomes part of a query or a path).
// - A write is visible to every later read at once. It becomes durable by the store's own schedule
//   and at the latest when Save() returns; a crash may lose writes made since then, but never
//   damages what was saved before. Save() never blocks for long on the main thread.
// - HasUnsavedWrites() is true from a write (or deletion) until the next Save(), so a per-frame saver
//   (StoreSaver) saves only in frames that wrote.
// - A store that cannot read or write its medium logs one error line and keeps serving the values it
//   holds in memory; nothing is thrown into the game.
// - Main thread only.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  int GetInt(std::string_view key, int defaultValue = 0) const { return DoGetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) { DoSetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const {
    return DoGetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) { DoSetString(key, value); }
  bool HasKey(std::string_view key) const { return DoHasKey(key); }
  void DeleteKey(std::string_view key) { DoDeleteKey(key); }
  void Save() { DoSave(); }
  bool HasUnsavedWrites() const { return DoHasUnsavedWrites(); }

 private:
  virtual int DoGetInt(std::string_view key, int defaultValue) const = 0;
  virtual void DoSetInt(std::string_view key, int value) = 0;
  virtual std::string DoGetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void DoSetString(std::string_view key, std::string_view value) = 0;
  virtual bool DoHasKey(std::string_view key) const = 0;
  virtual void DoDeleteKey(std::string_view key) = 0;
  virtual void DoSave() = 0;
  virtual bool DoHasUnsavedWrites() const = 0;
};

}  // namespace platform
