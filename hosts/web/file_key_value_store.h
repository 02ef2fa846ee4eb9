#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/key_value_store.h"
#include "platform/stored_values.h"

namespace exitrow::web {

// A store's values by key.
using StoreValues = platform::StoredValues;

// The key-value store as one file, written whole: Save writes the values to "<file>.new" and renames
// it over the file, so the file always holds one complete save. In the browser the file lives in
// emscripten's IndexedDB-backed folder, and `persist` then copies the folder to IndexedDB in one
// transaction: a tab closed during the copy leaves the previous save there, never half of one.
//
// The format is line records with lengths, so keys and values go through byte for byte:
//   exitrow-store 1
//   i <key bytes> <key> <integer>
//   s <key bytes> <key> <value bytes> <value>
//   end <records>
// A file that does not read to its end line is damaged: it is moved to "<file>.corrupt-N", one
// error line says so, and the store starts empty. A file that cannot be written leaves the writes
// pending (one error line) for the next Save.
class FileKeyValueStore : public platform::KeyValueStore {
 public:
  explicit FileKeyValueStore(std::filesystem::path file, std::function<void()> persist = {});

  // Where a damaged file was moved at open, if one was.
  const std::optional<std::filesystem::path>& SetAside() const { return setAside_; }
  // False after a Save that could not write the file, until one that could.
  bool LastSaveWritten() const { return lastSaveWritten_; }

 private:
  int DoGetInt(std::string_view key, int defaultValue) const override;
  void DoSetInt(std::string_view key, int value) override;
  std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
  void DoSetString(std::string_view key, std::string_view value) override;
  bool DoHasKey(std::string_view key) const override;
  void DoDeleteKey(std::string_view key) override;
  void DoSave() override;
  bool DoHasUnsavedWrites() const override { return unsaved_; }

  void Load();
  bool Write() const;

  const std::filesystem::path file_;
  const std::function<void()> persist_;
  StoreValues values_;
  std::optional<std::filesystem::path> setAside_;
  bool unsaved_ = false;
  bool lastSaveWritten_ = true;
  bool reportedWriteError_ = false;
};

// The records of a store file; nullopt when the text is not a complete store file.
std::optional<StoreValues> ReadStoreText(std::string_view text);
std::string WriteStoreText(const StoreValues& values);

}  // namespace exitrow::web
