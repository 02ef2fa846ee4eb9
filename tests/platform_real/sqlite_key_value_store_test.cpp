/*
 * Drives the SQLite key-value store through real files and checks what a second store opened on
 * the same path can read. Writes stay buffered until a commit, a save or the closing of the store,
 * so many tests use inner blocks to close one store before the next step. Files that are damaged,
 * foreign, newer, read-only or locked each lead to a different fallback, told apart by the store's
 * state flags, its error log and the bytes left on disk. One test kills a writing child process to
 * check that committed values last. The final part runs the store inside the engine, where a saver
 * component commits what a frame wrote.
 */
#include "platform/real/sqlite_key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "base/log.h"
#include "client_fixture.h"
#include "platform/store_saver.h"
#include "testing/read_only_medium.h"

namespace {

using exitrow::testing::ReadOnlyMedium;
using platform::real::SqliteKeyValueStore;
using ::testing::HasSubstr;

// Reads raw bytes, so files can be compared exactly before and after a store touched them. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = FreshFolder("store");
  // Built from dir, which must therefore be declared first.
  std::filesystem::path file = dir / "store.db";
  eng::LogCapture log;
};

TEST_F(StoreTest, ValuesByKindWithDefaults) {
  SqliteKeyValueStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetString("missing", "x"), "x");
  store.SetInt("Star_0_1", 3);
  store.SetString("DataInGame", R"({"a":1})");
  EXPECT_EQ(store.GetInt("Star_0_1"), 3);
  // The other kind reads as the default.
  EXPECT_EQ(store.GetString("Star_0_1", "d"), "d");
  EXPECT_EQ(store.GetInt("DataInGame", -1), -1);
  // Writing the other kind replaces the value under the same key: the integer is gone, but the key
  // still exists.
  store.SetString("Star_0_1", "now text");
  EXPECT_EQ(store.GetInt("Star_0_1", -1), -1);
  EXPECT_TRUE(store.HasKey("Star_0_1"));
  store.DeleteKey("Star_0_1");
  EXPECT_FALSE(store.HasKey("Star_0_1"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, WritesAreBufferedUntilSavedAndThenSurviveAReopen) {
  // The explicit lengths keep the embedded zero bytes, which a plain C string would end at. Each
  // also takes in the literal's own terminator: 22 characters and a zero make 23 here, 8 and a
  // zero make 9 below. The quote and the SQL text show that keys are stored as data and not run.
  const std::string oddKey = std::string("'; DROP TABLE kv; --\0x", 23);
  const std::string oddValue = std::string("\0\xff\xfe text", 9);
  {
    SqliteKeyValueStore store(file);
    store.SetInt("saved", 1);
    store.SetString(oddKey, oddValue);
    store.SetString("empty", "");
    store.SetInt("gone", 5);
    EXPECT_TRUE(store.HasUnsavedWrites());
    {
      // A second connection to the same file sees only what the first has committed.
      SqliteKeyValueStore other(file);
      EXPECT_FALSE(other.HasKey("saved")) << "not committed yet";
    }
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasUnsavedWrites());
    store.DeleteKey("gone");
    // Commits the deletion, so it is in the file before the last write is made.
    store.Save();
    store.SetInt("saved", 2);  // committed when the store closes
  }
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetInt("saved"), 2);
  EXPECT_EQ(reopened.GetString(oddKey), oddValue);
  EXPECT_TRUE(reopened.HasKey("empty"));
  // A stored empty string is a value, not a missing key, so the default is not used.
  EXPECT_EQ(reopened.GetString("empty", "default"), "");
  EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(StoreTest, ABadFileIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // The lambdas only describe the files; each one runs later, after the loop has emptied the
  // folder.
  const std::vector<Case> cases = {
      {"not a database", [&] { std::ofstream(file, std::ios::binary) << std::string(8192, 'x'); }},
      {"another program's database",
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE photos (id INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a damaged store",
       [&] {
         {
           SqliteKeyValueStore store(file);
           // About 50,000 bytes of values make the file much longer than the range overwritten
           // below. The block closes the store first, which commits them all.
           for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         // Scribble over the middle of the file, past the header.
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         // The damage covers bytes 4196 to 7195, leaving the start of the file intact, so it still
         // looks like a database at first.
         f.seekp(4096 + 100);
         f << std::string(3000, '\x5a');
       }},
  };
  for (const Case& c : cases) {
    // Removes the files set aside by the previous case, along with its store.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.make();
    // Must be read before the store opens, because opening moves the bad file away and puts a new
    // one at this path.
    const std::string original = ReadAll(file);
    // Making the damaged store may log too; the count below is for this opening alone.
    log.Clear();
    {
      SqliteKeyValueStore store(file);
      ASSERT_TRUE(store.SetAside().has_value()) << c.what;
      EXPECT_EQ(ReadAll(*store.SetAside()), original) << c.what << ": the player's file is kept as it was";
      ASSERT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u) << c.what;
      EXPECT_THAT(log.Texts(eng::LogLevel::Error)[0], HasSubstr(store.SetAside()->filename().string()));
      EXPECT_TRUE(store.IsPersistent()) << c.what;
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Commit());
    }
    SqliteKeyValueStore again(file);
    EXPECT_EQ(again.GetInt("fresh"), 1) << c.what;
    // The replacement is a valid store, so the next opening accepts it instead of setting it aside
    // in turn.
    EXPECT_FALSE(again.SetAside().has_value()) << c.what;
  }
}

// A downgrade must not hide the player's progress from the newer game they go back to.
TEST_F(StoreTest, ANewerGamesStoreIsLeftInPlaceAndTheSessionRunsInMemory) {
  {
    SqliteKeyValueStore store(file);
    store.SetInt("Star_0_1", 3);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A higher user_version marks the file as coming from a newer game. Leaving WAL mode puts all
  // content in the main file and removes the -wal file, so one found at the end would come from
  // the opening below.
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=2", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string original = ReadAll(file);
  {
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.IsNewer());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.SetAside().has_value());
    ASSERT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(eng::LogLevel::Error)[0], HasSubstr("newer version"));
    EXPECT_EQ(store.GetInt("Star_0_1", -1), -1) << "nothing is read from it";
    store.SetInt("Star_0_1", 1);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(store.GetInt("Star_0_1"), 1) << "the session's progress is kept in memory";
  }
  // Compared after the store has closed, since closing also commits pending writes and must not
  // touch this file either.
  EXPECT_EQ(ReadAll(file), original);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

TEST_F(StoreTest, AStoreThatCannotBeCreatedKeepsWorkingInMemory) {
  // A regular file stands where a folder would be needed, so the path below it cannot be created
  // whatever the user's permissions are.
  std::ofstream(dir / "a-file") << "x";
  SqliteKeyValueStore store(dir / "a-file" / "store.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
  store.SetInt("level", 4);
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u) << "one line, not one per save";
}

TEST_F(StoreTest, AStoreOnAReadOnlyMediumKeepsEverySavedValueReadable) {
  {
    SqliteKeyValueStore store(file);
    for (int i = 0; i < 100; ++i) store.SetInt("Star_" + std::to_string(i), i);
  }
  const std::string original = ReadAll(file);
  {
    // Declared before the store, so it is destroyed after it: the store also closes while the
    // medium is still read-only.
    ReadOnlyMedium medium;
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.SetAside().has_value());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(store.GetInt("Star_" + std::to_string(i), -1), i);
    ASSERT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(eng::LogLevel::Error)[0], HasSubstr("cannot be written"));
    // New values are laid over those read from the file. They can be read back although each
    // commit fails.
    store.SetInt("Star_100", 100);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(store.GetInt("Star_100"), 100);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u) << "one line, not one per save";
  }
  EXPECT_EQ(ReadAll(file), original) << "nothing written, nothing moved";
}

TEST_F(StoreTest, ProgressKeptInMemoryIsSavedOnceTheMediumCanBeWritten) {
  struct Case {
    const char* what;
    bool fileExists;
  };
  for (const Case c : {Case{"first run on a read-only folder", false}, Case{"a read-only store", true}}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (c.fileExists) {
      SqliteKeyValueStore store(file);
      store.SetInt("old", 1);
      store.SetInt("gone", 2);
    }
    // Held in an optional so the medium can become writable in the middle of the scope while the
    // same store stays open.
    std::optional<ReadOnlyMedium> medium(std::in_place);
    SqliteKeyValueStore store(file);
    EXPECT_FALSE(store.IsPersistent()) << c.what;
    store.SetInt("during", 3);
    // The deletion has to be remembered like a write: when the file exists, it still holds this
    // key and must lose it at the later commit.
    store.DeleteKey("gone");
    EXPECT_FALSE(store.Commit()) << c.what;
    medium.reset();
    EXPECT_FALSE(store.Commit()) << c.what << ": tried again only after a new write";
    // A new write makes the next commit try the file again. That commit also carries the value and
    // the deletion made while the medium was read-only.
    store.SetInt("after", 4);
    EXPECT_TRUE(store.Commit()) << c.what;
    EXPECT_TRUE(store.IsPersistent()) << c.what;
    EXPECT_EQ(store.GetInt("old", -1), c.fileExists ? 1 : -1) << c.what;

    // Opened beside the first store, so it reads what reached the file and not what the first
    // holds in memory.
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("old", -1), c.fileExists ? 1 : -1) << c.what;
    EXPECT_FALSE(reopened.HasKey("gone")) << c.what;
    EXPECT_EQ(reopened.GetInt("during"), 3) << c.what;
    EXPECT_EQ(reopened.GetInt("after"), 4) << c.what;
  }
}

TEST_F(StoreTest, AStoreLockedAtStartSavesOnceTheLockIsGone) {
  {
    SqliteKeyValueStore store(file);
    store.SetInt("old", 1);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The open transaction holds the exclusive lock until its connection closes.
  sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  // Opening waits out the busy timeout once, then the store runs in memory.
  SqliteKeyValueStore store(file);
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("during", 2);
  EXPECT_FALSE(store.Commit()) << "still locked: tried without waiting";
  // Closing the connection rolls its transaction back and releases the lock.
  sqlite3_close(other);
  store.SetInt("after", 3);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.GetInt("old"), 1) << "the saved values are read once the file opens";
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetInt("old"), 1);
  EXPECT_EQ(reopened.GetInt("during"), 2);
  EXPECT_EQ(reopened.GetInt("after"), 3);
}

// A child writes and saves in a loop, reporting each saved value through a pipe; it is killed with
// SIGKILL at an arbitrary point. Every value it reported must be in the store afterwards.
TEST_F(StoreTest, EverySavedValueSurvivesASigkill) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The parent opens its store only after the child is dead, as an SQLite connection must not be
  // carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    SqliteKeyValueStore store(file);
    for (int i = 1;; ++i) {
      store.SetInt("last", i);
      store.SetString("value_" + std::to_string(i % 64), std::to_string(i));
      // The commit comes before the report, so a number in the pipe means that value was already
      // saved. _exit leaves at once without running the test framework's cleanup in the child, and
      // the codes 3 and 4 tell a failed commit from a failed report.
      if (!store.Commit()) _exit(3);
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // The parent must give up its write end; otherwise the draining loop below would never see the
  // end of the pipe and would block.
  close(pipeEnds[1]);
  int reported = 0;
  int value = 0;
  while (reported < 300 && read(pipeEnds[0], &value, sizeof value) == sizeof value) reported = value;
  kill(child, SIGKILL);
  int status = 0;
  // Once the child has been reaped nothing more can enter the pipe, so draining it yields the
  // final reported value.
  waitpid(child, &status, 0);
  // Values saved after the last one read may still be in the pipe.
  while (read(pipeEnds[0], &value, sizeof value) == sizeof value) reported = value;
  close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
  ASSERT_GE(reported, 300);

  SqliteKeyValueStore store(file);
  EXPECT_FALSE(store.SetAside().has_value());
  const int last = store.GetInt("last");
  // If 320 was the last number reported, the store may hold 320, or 321 when the kill fell between
  // the commit and its report.
  EXPECT_GE(last, reported);
  EXPECT_LE(last, reported + 1) << "at most the save in progress";
  // Each of the 64 slots holds the latest value written to it up to `last`.
  for (int slot = 0; slot < 64; ++slot) {
    // Steps back from last to the nearest number that falls in this slot. With last 300 and slot
    // 10, 290 % 64 is 34, so the latest is 266, and 266 % 64 is 10. Adding 64 keeps the remainder
    // from being negative when the slot is larger than last.
    int latest = last - ((last - slot) % 64 + 64) % 64;
    if (latest <= 0) continue;
    EXPECT_EQ(store.GetString("value_" + std::to_string(slot)), std::to_string(latest)) << slot;
  }
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

// --- Saving at the end of each frame that wrote ----------------------------------------------------

class Writer : public eng::Component {
 public:
  explicit Writer(platform::KeyValueStore& store) : store_(store) {}
  // Writes the current frame number once per request and clears the flag, so a frame writes only
  // when the test asked for it.
  void Update() override {
    if (writeNext) store_.SetInt("frame", static_cast<int>(GetEngine().FrameCount()));
    writeNext = false;
  }
  bool writeNext = false;

 private:
  // Not owned; the store must outlive this component.
  platform::KeyValueStore& store_;
};

class StoreSaverTest : public SceneFixture {
 protected:
  std::filesystem::path file = FreshFolder("autosave") / "store.db";
  // Outlives the engine, which the fixture tears down first.
  SqliteKeyValueStore store{file};
};

TEST_F(StoreSaverTest, AFrameThatWroteEndsSaved) {
  // Added before the writer, so the test does not depend on the saver being the last component
  // created.
  Add<platform::StoreSaver>("Saver", nullptr, store);
  Writer* writer = Add<Writer>("Writer", nullptr, store);
  StepFrame();
  for (int frame = 0; frame < 3; ++frame) {
    writer->writeNext = true;
    StepFrame();
    EXPECT_FALSE(store.HasUnsavedWrites()) << frame;
    // Reads through its own connection, which proves the value is in the file and not just in the
    // first store's buffer. The frame number stored during the update still matches the engine's
    // count after the step.
    SqliteKeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("frame"), static_cast<int>(engine.FrameCount()));
  }
  // Going to the background saves what was written since.
  store.SetInt("paused", 1);
  // No frame is stepped after the write, so the pause itself has to trigger the save.
  engine.SetApplicationPaused(true);
  EXPECT_FALSE(store.HasUnsavedWrites());
}

}  // namespace
