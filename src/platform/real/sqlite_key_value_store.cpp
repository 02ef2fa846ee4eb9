#include "platform/real/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/log.h"

namespace platform::real {
namespace {

// Marks the file as this game's store, so another program's database is never taken for one.
constexpr int kApplicationId = 0x45525331;  // "ERS1"
constexpr int kSchemaVersion = 1;
// How long a commit waits for another program's lock before it counts as failed (and is retried).
constexpr int kBusyTimeoutMs = 2000;

class StoreError : public std::runtime_error {
 public:
  StoreError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// A store of a newer game: this one could misread it, and writing could damage it.
class NewerStore : public StoreError {
 public:
  NewerStore() : StoreError(SQLITE_MISMATCH, "it was written by a newer version of the game") {}
};

std::string Describe(sqlite3* db, int code) {
  return db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
}

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    std::string text = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw StoreError(code, text);
  }
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    const int code = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (code != SQLITE_OK) throw StoreError(code, Describe(db, code));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while there is a row.
  bool Step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw StoreError(code, Describe(db_, code));
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  void BindBlob(int index, std::string_view bytes) {
    // An empty text still needs a non-null pointer to be a blob, not NULL.
    static const char kEmpty = 0;
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  void BindInt(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  int Type(int column) const { return sqlite3_column_type(stmt_, column); }
  std::string Blob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), static_cast<size_t>(size));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

int PragmaInt(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  return statement.Step() ? statement.Int(0) : 0;
}

// Only a file that is plainly not a usable store is ever moved aside.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_MISMATCH;
}

// The medium refuses writes (read-only mount or file, full disk) but may still be read.
bool IsUnwritable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_FULL ||
         primary == SQLITE_IOERR;
}

// "file:" and the path with every byte SQLite's URI reader could take for syntax escaped.
std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

bool HasTables(sqlite3* db) {
  Statement statement(db, "SELECT count(*) FROM sqlite_schema");
  return statement.Step() && statement.Int(0) > 0;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

SqliteKeyValueStore::~SqliteKeyValueStore() {
  if (HasUnsavedWrites()) Commit();
  Close();
}

void SqliteKeyValueStore::Close() {
  if (db_ == nullptr) return;
  // Fold the log back in and shrink it, so the next start reads one file.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteKeyValueStore::Open() {
  try {
    OpenAndLoad(Access::Write, values_);
    return;
  } catch (const NewerStore& error) {
    LeaveNewer(error.what());
    return;
  } catch (const StoreError& error) {
    Close();
    values_.clear();
    if (IsDamage(error.Code())) {
      SetFileAside(error.what());
    } else if (IsUnwritable(error.Code()) && std::filesystem::exists(file_)) {
      ReadOnlyMedium(error.what());
      return;
    } else {
      // A locked file is left alone, and the game keeps going in memory.
      eng::Log::Error("Key-value store {}: cannot open it ({}); keeping values in memory only", file_.string(),
                      error.what());
      return;
    }
  }
  if (!setAside_) return;
  try {
    OpenAndLoad(Access::Write, values_);
  } catch (const StoreError& error) {
    Close();
    values_.clear();
    eng::Log::Error("Key-value store {}: cannot create a fresh store ({}); keeping values in memory only",
                    file_.string(), error.what());
  }
}

void SqliteKeyValueStore::LeaveNewer(const std::string& reason) {
  Close();
  values_.clear();
  newer_ = true;
  keepOff_ = true;
  eng::Log::Error("Key-value store {}: {}; it is left as it was, and progress is kept in memory only", file_.string(),
                  reason);
}

void SqliteKeyValueStore::ReadOnlyMedium(const std::string& reason) {
  // A read-only mount cannot hold the log's index either, so a plain read-only open may fail where
  // an immutable one (no locks, no index) reads the same saved values.
  std::string last;
  for (const Access access : {Access::Read, Access::ReadImmutable}) {
    try {
      OpenAndLoad(access, values_);
      Close();
      readOnly_ = true;
      eng::Log::Error(
          "Key-value store {}: it cannot be written ({}); its {} saved values are read, new progress is kept "
          "in memory only until it can be written",
          file_.string(), reason, values_.size());
      return;
    } catch (const NewerStore& error) {
      LeaveNewer(error.what());
      return;
    } catch (const StoreError& error) {
      Close();
      values_.clear();
      last = error.what();
    }
  }
  eng::Log::Error("Key-value store {}: it can be neither written ({}) nor read ({}); keeping values in memory only",
                  file_.string(), reason, last);
}

bool SqliteKeyValueStore::Reopen() {
  Values saved;
  try {
    // A try during play must not hold the frame up while another program holds the file.
    OpenAndLoad(Access::Write, saved, /*waitForLocks=*/false);
  } catch (const StoreError&) {
    Close();
    return false;
  }
  // What the file holds, under every change made since the store went to memory.
  for (auto& [key, value] : pending_) {
    if (value) {
      saved.insert_or_assign(key, *value);
    } else {
      saved.erase(key);
    }
  }
  values_ = std::move(saved);
  readOnly_ = false;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  eng::Log::Info("Key-value store {}: it can be written again; saving the progress kept in memory", file_.string());
  return true;
}

void SqliteKeyValueStore::SetFileAside(const std::string& reason) {
  std::error_code failed;
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    target = file_;
    target += ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(target, failed)) break;
  }
  std::filesystem::rename(file_, target, failed);
  if (failed) {
    keepOff_ = true;
    eng::Log::Error(
        "Key-value store {}: {}; it could not be moved aside ({}), so it is left untouched and values are "
        "kept in memory only",
        file_.string(), reason, failed.message());
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = file_;
    companion += suffix;
    if (!std::filesystem::exists(companion, failed)) continue;
    std::filesystem::path moved = target;
    moved += suffix;
    std::filesystem::rename(companion, moved, failed);
  }
  setAside_ = target;
  eng::Log::Error("Key-value store {}: {}; the file was kept as {} and a fresh store was started", file_.string(),
                  reason, target.string());
}

void SqliteKeyValueStore::OpenAndLoad(Access access, Values& into, bool waitForLocks) {
  int code = SQLITE_OK;
  if (access == Access::Write) {
    if (!file_.parent_path().empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    const std::string uri = FileUri(file_) + (access == Access::Read ? "?mode=ro" : "?mode=ro&immutable=1");
    code = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  if (code != SQLITE_OK) throw StoreError(code, Describe(db_, code));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, waitForLocks ? kBusyTimeoutMs : 0);
  // SQLite falls back to reading a file it may not write; such a store could never save.
  if (access == Access::Write && sqlite3_db_readonly(db_, "main") == 1) {
    throw StoreError(SQLITE_READONLY, "the file is read-only");
  }

  // The first read of the header tells a database from anything else.
  const int applicationId = PragmaInt(db_, "PRAGMA application_id");
  const bool empty = !HasTables(db_);
  if (!empty && applicationId != kApplicationId) {
    throw StoreError(SQLITE_MISMATCH, "it is not this game's store");
  }
  {
    Statement check(db_, "PRAGMA quick_check");
    std::string verdict = check.Step() ? check.Blob(0) : std::string();
    if (verdict != "ok") throw StoreError(SQLITE_CORRUPT, "it is damaged: " + verdict);
  }
  // Before anything is written to it, not even the journal mode.
  if (!empty && PragmaInt(db_, "PRAGMA user_version") > kSchemaVersion) throw NewerStore();
  if (access == Access::Write) {
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=FULL");
    Exec(db_, "PRAGMA wal_autocheckpoint=64");
  }
  if (empty) {
    if (access != Access::Write) return;
    Exec(db_, "BEGIN IMMEDIATE");
    Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key BLOB PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
    Exec(db_, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    Exec(db_, "COMMIT");
  }

  Statement rows(db_, "SELECT key, value FROM kv");
  while (rows.Step()) {
    std::string key = rows.Blob(0);
    if (rows.Type(1) == SQLITE_INTEGER) {
      into[std::move(key)] = rows.Int(1);
    } else {
      into[std::move(key)] = rows.Blob(1);
    }
  }
}

bool SqliteKeyValueStore::Commit() {
  if (pending_.empty()) return true;
  if (db_ == nullptr) {
    // Tried again only after a new write, not every frame the writes stay pending.
    if (keepOff_ || !retryOpen_) return false;
    retryOpen_ = false;
    if (!Reopen()) return false;
  }
  try {
    Exec(db_, "BEGIN IMMEDIATE");
    try {
      Statement put(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
      Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
      for (const auto& [key, value] : pending_) {
        if (!value) {
          remove.BindBlob(1, key);
          remove.Step();
          remove.Reset();
          continue;
        }
        put.BindBlob(1, key);
        if (const int* number = std::get_if<int>(&*value)) {
          put.BindInt(2, *number);
        } else {
          put.BindBlob(2, std::get<std::string>(*value));
        }
        put.Step();
        put.Reset();
      }
      Exec(db_, "COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const StoreError& error) {
    if (!failing_) {
      eng::Log::Error("Key-value store {}: saving failed ({}); the changes are kept and saving is retried",
                      file_.string(), error.what());
    }
    failing_ = true;
    return false;
  }
  if (failing_) eng::Log::Info("Key-value store {}: saving works again", file_.string());
  failing_ = false;
  pending_.clear();
  return true;
}

int SqliteKeyValueStore::DoGetInt(std::string_view key, int defaultValue) const {
  return IntIn(values_, key, defaultValue);
}

void SqliteKeyValueStore::DoSetInt(std::string_view key, int value) {
  retryOpen_ = true;
  values_.insert_or_assign(std::string(key), Value(value));
  pending_.insert_or_assign(std::string(key), Value(value));
}

std::string SqliteKeyValueStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
  return StringIn(values_, key, defaultValue);
}

void SqliteKeyValueStore::DoSetString(std::string_view key, std::string_view value) {
  retryOpen_ = true;
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  pending_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool SqliteKeyValueStore::DoHasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqliteKeyValueStore::DoDeleteKey(std::string_view key) {
  retryOpen_ = true;
  values_.erase(std::string(key));
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

}  // namespace platform::real
