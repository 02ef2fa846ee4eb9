#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace exitrow::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database stayed locked (by another process) past the busy timeout; the change was not made.
class StoreBusy : public StoreError {
 public:
  using StoreError::StoreError;
};

// The file is not a usable database: not one at all, or damaged. Nothing was written to it.
class StoreDamaged : public StoreError {
 public:
  using StoreError::StoreError;
};

// The file or its folder cannot be written: read-only, full, or not ours to open.
class StoreUnwritable : public StoreError {
 public:
  using StoreError::StoreError;
};

// A prepared statement borrowed from its connection's cache; it is reset when it goes out of
// scope. Values are always bound, never spliced into the SQL.
class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& BindNull(int index);

  // Advances to the next row; false once the statement is done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

class Connection {
 public:
  explicit Connection(const std::filesystem::path& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Statement Prepare(const std::string& sql);
  // Runs SQL that may hold several statements (parsed each time).
  void Exec(const char* sql);
  // Runs one statement through the cache: for the transaction statements of every request.
  void Run(const std::string& sql) { Prepare(sql).Run(); }
  // The first column of the first row of a one-row query, as text.
  std::string QueryText(const char* sql);

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// One SQLite file in WAL mode, with a pool of connections so reads run side by side.
//
// Writes are group-committed: a writer that finds no commit in progress takes every write queued
// so far, runs each in a savepoint of one BEGIN IMMEDIATE transaction, commits (one fsync for the
// lot) and only then releases the writers, so no change is reported before it is on disk. Each
// write still sees the ones before it, so two requests never interleave their read-modify-write,
// and one that fails rolls back alone.
class Database {
 public:
  explicit Database(std::filesystem::path file);
  ~Database();

  // Runs fn(Connection&) in a read transaction, one consistent snapshot.
  template <typename Fn>
  auto Read(Fn&& fn) {
    Lease lease(*this);
    lease->Run("BEGIN");
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<Fn&, Connection&>>) {
        fn(*lease);
        lease->Run("COMMIT");
      } else {
        auto result = fn(*lease);
        lease->Run("COMMIT");
        return result;
      }
    } catch (...) {
      Rollback(*lease);
      throw;
    }
  }

  // Runs fn(Connection&) as one atomic write; it is committed (and synced to disk) before Write
  // returns, and rolled back if fn throws, which Write then rethrows.
  template <typename Fn>
  auto Write(Fn&& fn) {
    using Result = std::invoke_result_t<Fn&, Connection&>;
    if constexpr (std::is_void_v<Result>) {
      Job job{[&](Connection& c) { fn(c); }, nullptr, false};
      Submit(job);
    } else {
      std::optional<Result> result;
      Job job{[&](Connection& c) { result.emplace(fn(c)); }, nullptr, false};
      Submit(job);
      return std::move(*result);
    }
  }

 private:
  class Lease {
   public:
    explicit Lease(Database& db) : db_(db), connection_(db.Acquire()) {}
    ~Lease() { db_.Release(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return connection_.get(); }
    Connection& operator*() { return *connection_; }

   private:
    Database& db_;
    std::unique_ptr<Connection> connection_;
  };

  struct Job {
    std::function<void(Connection&)> run;
    std::exception_ptr error;
    bool done = false;
  };

  // Queues the job and returns once it is committed; rethrows its error.
  void Submit(Job& job);
  void RunBatch(const std::vector<Job*>& batch);

  static void Rollback(Connection& connection) noexcept;
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);

  std::filesystem::path file_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> idle_;

  std::mutex queueMutex_;
  std::condition_variable committed_;
  std::vector<Job*> queue_;
  bool committing_ = false;
};

// Copies the whole database `from` into the new file `to` (which must not exist) with SQLite's
// online backup, then syncs `to` to disk. `from` is only read: opened read-only, and as immutable
// when a read-only medium leaves no room for its WAL index (its log is then not read). Throws a
// StoreError kind, leaving no `to` behind.
void CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace exitrow::server
