#include "server/database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace exitrow::server {
namespace {

// Long enough to ride out another process's write (a backup, the sqlite3 shell); short enough
// that a stuck lock turns into an answer instead of a hung request.
constexpr int kBusyTimeoutMs = 5000;

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xFF is 5, SQLITE_BUSY.
[[noreturn]] void ThrowFor(int code, const std::string& message) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw StoreBusy(message);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      throw StoreDamaged(message);
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
      throw StoreUnwritable(message);
    default:
      throw StoreError(message);
  }
}

// Takes the text from the handle's latest error, so call it before using that handle again.
[[noreturn]] void Throw(sqlite3* db, int code, std::string_view what) {
  ThrowFor(code, fmt::format("{}: {}", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

// A file name as a "file:" URI, so its own characters cannot read as URI parameters.
std::string FileUri(const std::filesystem::path& file, std::string_view parameters) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    // For example, "/data/a?b.db" with "mode=ro" becomes "file:/data/a%3Fb.db?mode=ro".
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      uri += fmt::format("%{:02X}", c);
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + std::string(parameters);
}

// One raw connection, closed on every path out.
struct RawConnection {
  sqlite3* db = nullptr;
  RawConnection(const std::string& name, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open still hands back a handle, and the destructor does not run for it here.
      const std::string message =
          fmt::format("open {}: {}", name, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
      sqlite3_close(db);
      ThrowFor(rc, message);
    }
    sqlite3_extended_result_codes(db, 1);
  }
  ~RawConnection() { sqlite3_close(db); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
};

void Backup(const std::string& fromUri, const std::filesystem::path& to) {
  RawConnection source(fromUri, SQLITE_OPEN_READONLY);
  RawConnection target(FileUri(to, "mode=rwc"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
  if (backup == nullptr) Throw(target.db, sqlite3_errcode(target.db), "backup");
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) Throw(target.db, stepped, "backup of " + fromUri);
  if (finished != SQLITE_OK) Throw(target.db, finished, "backup of " + fromUri);
}

void SyncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) throw StoreUnwritable(fmt::format("cannot sync {} to disk", file.string()));
}

}  // namespace

// On any failure the file at the target path is removed, including one that was there before.
// Cleanup errors are ignored so that the original exception reaches the caller.
void CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ignored;
  try {
    try {
      Backup(FileUri(from, "mode=ro"), to);
    } catch (const StoreUnwritable&) {
      // A WAL file on a read-only medium whose index cannot be made: read the file as it stands.
      std::filesystem::remove(to, ignored);
      Backup(FileUri(from, "immutable=1"), to);
    }
    SyncFile(to);
  } catch (...) {
    std::filesystem::remove(to, ignored);
    std::filesystem::remove(to.string() + "-journal", ignored);
    throw;
  }
}

// Resets without finalizing, because the connection's cache owns the statement. Clearing the
// bindings keeps old values out of its next use.
Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// Parameters are numbered from 1, while the columns read by Int, Text and IsNull start at 0.
Statement& Statement::Bind(int index, int64_t value) {
  if (const int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) Throw(db_, rc, "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement runs.
  const int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) Throw(db_, rc, "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (const int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) Throw(db_, rc, "bind");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(db_, rc, "step");
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

// Uses the byte count, so embedded NULs survive. NULL reads as an empty string; IsNull tells them
// apart.
std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// Ask before calling Text or Int, since SQLite leaves the type undefined after a conversion.
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Connection::Connection(const std::filesystem::path& file) {
  // NOMUTEX drops SQLite's own locking, so a connection may be used by only one thread at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message =
        fmt::format("cannot open {}: {}", file.string(), db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close(db_);
    db_ = nullptr;
    ThrowFor(rc, message);
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // FULL: a commit is on disk before the answer that reports it leaves the server.
    Exec("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so each new one has to set it.
    Exec("PRAGMA foreign_keys=ON");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

Connection::~Connection() {
  // Statements go first, as sqlite3_close refuses to close a handle that still has any.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

// The SQL text is the cache key, so values belong in bindings. Two live Statements for the same
// text would share one cursor.
Statement Connection::Prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) Throw(db_, rc, "prepare");
    it = cache_.emplace(sql, stmt).first;
  }
  return Statement(db_, it->second);
}

void Connection::Exec(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = fmt::format("{}: {}", sql, error != nullptr ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    ThrowFor(rc, message);
  }
}

std::string Connection::QueryText(const char* sql) {
  Statement statement = Prepare(sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

Database::Database(std::filesystem::path file) : file_(std::move(file)) {
  auto first = std::make_unique<Connection>(file_);
  // WAL lets readers run while one writer commits; the mode is stored in the file.
  const std::string mode = first->QueryText("PRAGMA journal_mode=WAL");
  if (mode != "wal") throw StoreError(fmt::format("{}: cannot switch to WAL mode (got \"{}\")", file_.string(), mode));
  idle_.push_back(std::move(first));
}

Database::~Database() = default;

void Database::Rollback(Connection& connection) noexcept {
  try {
    connection.Exec("ROLLBACK");
  } catch (...) {
    // SQLite may already have rolled back on its own (after a full disk, say).
  }
}

void Database::Submit(Job& job) {
  std::unique_lock lock(queueMutex_);
  queue_.push_back(&job);
  while (!job.done) {
    if (committing_) {
      committed_.wait(lock);
      continue;
    }
    committing_ = true;
    std::vector<Job*> batch;
    batch.swap(queue_);
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    for (Job* done : batch) done->done = true;
    committing_ = false;
    committed_.notify_all();
  }
  lock.unlock();
  if (job.error) std::rethrow_exception(job.error);
}

// Each job has a savepoint, so if the second of three throws, the others still commit. If the
// transaction itself fails, jobs without an error of their own get that one.
void Database::RunBatch(const std::vector<Job*>& batch) {
  try {
    Lease lease(*this);
    Connection& c = *lease;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens before
    // any job runs.
    c.Run("BEGIN IMMEDIATE");
    try {
      for (Job* job : batch) {
        c.Run("SAVEPOINT change");
        try {
          job->run(c);
        } catch (...) {
          job->error = std::current_exception();
          c.Run("ROLLBACK TO change");
        }
        // ROLLBACK TO leaves the savepoint in place, so it is released after failure as well as
        // success.
        c.Run("RELEASE change");
      }
      c.Run("COMMIT");
    } catch (...) {
      Rollback(c);
      throw;
    }
  } catch (...) {
    // Nothing of this batch was committed: every write in it fails.
    const std::exception_ptr error = std::current_exception();
    for (Job* job : batch)
      if (!job->error) job->error = error;
  }
}

std::unique_ptr<Connection> Database::Acquire() {
  {
    std::lock_guard lock(poolMutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  return std::make_unique<Connection>(file_);
}

void Database::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(poolMutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace exitrow::server
