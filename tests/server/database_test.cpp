// The group-committed write path: each write is atomic on its own, even when it shares a commit.
#include "server/database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace exitrow::server {
namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter gives every test in this process a new file, so none sees another's rows. HOME
    // has to be set, because a path cannot be built from the null that getenv returns otherwise.
    static std::atomic<int> counter{0};
    file_ = std::filesystem::path(std::getenv("HOME")) / ("db-" + std::to_string(++counter) + ".sqlite3");
    db_ = std::make_unique<Database>(file_);
    db_->Write([](Connection& c) { c.Exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, owner INTEGER)"); });
  }
  int64_t Count(Database& db) {
    return db.Read([](Connection& c) {
      // A query that yields no row gives -1, which no real count can equal.
      Statement count = c.Prepare("SELECT COUNT(*) FROM rows");
      return count.Step() ? count.Int(0) : -1;
    });
  }

  std::filesystem::path file_;
  std::unique_ptr<Database> db_;
};

TEST_F(DatabaseTest, AFailedWriteRollsBackAloneAndIsRethrown) {
  EXPECT_THROW(db_->Write([](Connection& c) {
    c.Prepare("INSERT INTO rows (owner) VALUES (1)").Run();
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  // The next write works normally after the failed one and hands its callback's return value to
  // the caller. Only the row with owner 2 remains, so the count is 1.
  EXPECT_EQ(db_->Write([](Connection& c) {
    c.Prepare("INSERT INTO rows (owner) VALUES (2)").Run();
    return 7;
  }),
            7);
  EXPECT_EQ(Count(*db_), 1);
  // A statement SQLite itself refuses is reported the same way.
  EXPECT_THROW(db_->Write([](Connection& c) { c.Exec("INSERT INTO nowhere VALUES (1)"); }), StoreError);
  EXPECT_EQ(Count(*db_), 1);
}

TEST_F(DatabaseTest, WritesSharingACommitKeepTheirOwnOutcome) {
  constexpr int kThreads = 8;
  constexpr int kWrites = 200;
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        try {
          db_->Write([&](Connection& c) {
            c.Prepare("INSERT INTO rows (owner) VALUES (?1)").Bind(1, int64_t{t}).Run();
            // Throws after the insert has run, so this row has to be undone by itself while other
            // writes in the same commit keep theirs.
            if (i % 3 == 0) throw std::runtime_error("refused");
          });
        } catch (const std::runtime_error&) {
          ++refused;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Division rounded up: i = 0, 3, ... 198 are 67 of the 200 writes. Over 8 threads that makes 536
  // refusals and 8 * 133 = 1064 rows kept.
  const int refused_each = (kWrites + 2) / 3;
  EXPECT_EQ(refused, kThreads * refused_each);
  EXPECT_EQ(Count(*db_), kThreads * (kWrites - refused_each));
  // And it is all on disk: a fresh handle on the file sees the same.
  db_.reset();
  Database reopened(file_);
  EXPECT_EQ(Count(reopened), kThreads * (kWrites - refused_each));
}

}  // namespace
}  // namespace exitrow::server
