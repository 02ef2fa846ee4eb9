#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/key_value_store.h"
#include "platform/stored_values.h"

struct sqlite3;

namespace platform::real {

// The key-value store in one SQLite file. Every value is held in memory; writes change memory at
// once and are kept as pending until Save commits all of them in one transaction. Save is a no-op
// when nothing is pending, so calling it every frame costs nothing in frames without writes.
//
// Durability: WAL with synchronous=FULL, so each commit syncs the log before Save returns; a saved
// value survives a crash of the process and a loss of power. The game writes only on player actions
// (a won level, a setting, the daily bonus), so that is one sync per such frame. The log is folded
// back into the database by SQLite's automatic checkpoint once it passes 64 pages, which keeps it
// small for a store of a few hundred keys, and truncated on close.
//
// A file that is not a database, is damaged, or is some other program's database is never written
// over: it is renamed to "<file>.corrupt-N" (with its -wal and -shm), one error line says so, and a
// fresh store starts. If even that fails, the store logs one error line and keeps working in memory.
//
// A store written by a newer version of the game is left exactly as it is: nothing is read from it
// or written to it, one error line says so, and the store works in memory for the session.
//
// A file that cannot be written (a read-only mount or file, a full disk) is opened read-only: every
// saved value is read, one error line says new progress cannot be saved, and writes are kept in
// memory. A store in memory tries its file again at the first save after each new write, and once
// the file can be written it saves everything kept in memory.
class SqliteKeyValueStore : public KeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path file);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  // Commits the pending writes; true when everything written so far is durable. A failed commit
  // keeps the writes pending for the next try and logs one error line (not one per frame).
  bool Commit();
  // False while the store runs in memory only (its file could not be opened, created or written).
  bool IsPersistent() const { return db_ != nullptr; }
  // True while the saved values were read from a file that cannot be written.
  bool IsReadOnly() const { return readOnly_; }
  const std::filesystem::path& File() const { return file_; }
  // True when the file is a newer game's store, left untouched.
  bool IsNewer() const { return newer_; }
  // Where a damaged file was moved at open, if one was.
  const std::optional<std::filesystem::path>& SetAside() const { return setAside_; }

 private:
  using Value = StoredValue;

  int DoGetInt(std::string_view key, int defaultValue) const override;
  void DoSetInt(std::string_view key, int value) override;
  std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
  void DoSetString(std::string_view key, std::string_view value) override;
  bool DoHasKey(std::string_view key) const override;
  void DoDeleteKey(std::string_view key) override;
  void DoSave() override { Commit(); }
  // Writes not yet committed.
  bool DoHasUnsavedWrites() const override { return !pending_.empty(); }

  enum class Access { Write, Read, ReadImmutable };
  using Values = StoredValues;

  void Open();
  void OpenAndLoad(Access access, Values& into, bool waitForLocks = true);
  void ReadOnlyMedium(const std::string& reason);
  void LeaveNewer(const std::string& reason);
  bool Reopen();
  void Close();
  void SetFileAside(const std::string& reason);

  std::filesystem::path file_;
  std::optional<std::filesystem::path> setAside_;
  sqlite3* db_ = nullptr;
  Values values_;
  // Key → its new value, or nothing for a deletion; applied in one transaction by Commit.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool failing_ = false;
  bool readOnly_ = false;
  // A write since the file was last tried.
  bool retryOpen_ = false;
  // The file is damaged and could not be moved aside: it is never opened for writing.
  bool keepOff_ = false;
  bool newer_ = false;
};

}  // namespace platform::real
