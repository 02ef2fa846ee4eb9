// The game's own server when its database cannot be used as it is: the player's progress is never
// deleted, and the game gets a server either way.
#include "base/log.h"
#include "server/database.h"
#include "server/player_store.h"
#include "server_fixture.h"
#include "testing/read_only_medium.h"

#include <fstream>

namespace exitrow::server::testing {
namespace {

class StorageRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::path(std::getenv("HOME")) / ("recovery-" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    title_ = LoadTitleConfig(DefaultTitleFile());
  }
  std::unique_ptr<EmbeddedServer> Start(const std::filesystem::path& data_dir) {
    EmbeddedOptions options;
    options.dataDir = data_dir;
    options.title = title_;
    return std::make_unique<EmbeddedServer>(options);
  }
  static Answer Post(const EmbeddedServer& server, const std::string& call, const json& body,
                     const std::string& ticket = "") {
    httplib::Client client = NewClient(server.BaseUrl());
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    return ToAnswer(client.Post("/Client/" + call, headers, body.dump(), "application/json"));
  }
  static Answer LoginAnswer(const EmbeddedServer& server, bool create = true) {
    return Post(server, "LoginWithAndroidDeviceID",
                {{"TitleId", server.TitleId()}, {"AndroidDeviceId", "recovery"}, {"CreateAccount", create}});
  }
  static int Login(const EmbeddedServer& server) { return LoginAnswer(server).httpStatus; }
  // The player's "DM" balance after adding `amount` to it.
  static int64_t AddDm(const EmbeddedServer& server, int64_t amount) {
    const std::string ticket = LoginAnswer(server).Data().at("SessionTicket");
    const Answer added =
        Post(server, "AddUserVirtualCurrency", {{"VirtualCurrency", "DM"}, {"Amount", amount}}, ticket);
    EXPECT_EQ(added.httpStatus, 200) << added.body.dump();
    return added.Data().value("Balance", int64_t{-1});
  }
  // A data folder whose saved player holds 7 "DM".
  std::filesystem::path SavedFolder(const char* name) {
    const std::filesystem::path data_dir = root_ / name;
    EXPECT_EQ(AddDm(*Start(data_dir), 7), 7);
    return data_dir;
  }

  std::filesystem::path root_;
  TitleConfig title_;
};

TEST_F(StorageRecoveryTest, ADamagedDatabaseIsSetAsideAndAFreshOneStarts) {
  const std::filesystem::path data_dir = root_ / "server";
  std::filesystem::create_directories(data_dir);
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  // The 15 characters that begin an SQLite file, followed by 4096 filler bytes, 4111 in all, which
  // hold no usable database.
  const std::string damaged = "SQLite format 3" + std::string(4096, '\x5a');
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // server starts.
  std::ofstream(file, std::ios::binary) << damaged;

  eng::LogCapture log;
  auto server = Start(data_dir);
  // An ASSERT, because the next line reads through the optional.
  ASSERT_TRUE(server->Notice().has_value());
  EXPECT_EQ(server->Notice()->kind, StorageNotice::Kind::SetAside);
  EXPECT_EQ(log.CountContaining("kept as"), 1u);
  EXPECT_EQ(Login(*server), 200);
  // The damaged bytes are kept as they were, beside the fresh database.
  std::ifstream kept(file.string() + ".corrupt-1", std::ios::binary);
  // The parentheses around the first iterator keep the compiler from reading this line as a
  // function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, damaged);
  // Stops the first server before another one opens the same folder.
  server.reset();
  // The fresh one is an ordinary database from then on.
  EXPECT_FALSE(Start(data_dir)->Notice().has_value());
}

TEST_F(StorageRecoveryTest, AFolderThatCannotBeWrittenGivesASessionOnlyServer) {
  // A plain file where the folder should be: nothing can be created in it, even by root.
  std::ofstream(root_ / "not-a-folder") << "x";
  eng::LogCapture log;
  auto server = Start(root_ / "not-a-folder" / "server");
  ASSERT_TRUE(server->Notice().has_value());
  EXPECT_EQ(server->Notice()->kind, StorageNotice::Kind::SessionOnly);
  EXPECT_EQ(log.CountContaining("this session only"), 1u);
  // The game can still log in although nothing can be stored.
  EXPECT_EQ(Login(*server), 200);
}

TEST_F(StorageRecoveryTest, AReadOnlyFolderServesTheSavedPlayersAndKeepsTheFileAsItWas) {
  // Has to come before the medium is made read-only, as the player must be saved first.
  const std::filesystem::path data_dir = SavedFolder("read-only");
  exitrow::testing::ReadOnlyMedium medium(data_dir);
  eng::LogCapture log;
  auto server = Start(data_dir);
  ASSERT_TRUE(server->Notice().has_value());
  EXPECT_EQ(server->Notice()->kind, StorageNotice::Kind::ReadOnly);
  EXPECT_EQ(log.CountContaining("the saved players are loaded"), 1u);
  // The same account, not a new one, with its balance.
  EXPECT_FALSE(LoginAnswer(*server, /*create=*/false).Data().value("NewlyCreated", true));
  // 7 saved + 3 now = 10: the session starts from the stored balance and accepts changes that it
  // cannot yet write.
  EXPECT_EQ(AddDm(*server, 3), 10);
  server.reset();  // the folder is still read-only at the stop
  EXPECT_EQ(log.CountContaining("still cannot be written"), 1u);
  medium.Lift();
  // 7 and not 10: the stop could not write the session, so the addition is gone and the file holds
  // what it held before.
  EXPECT_EQ(AddDm(*Start(data_dir), 0), 7);
}

TEST_F(StorageRecoveryTest, ASessionOnAReadOnlyFolderIsSavedOnceTheFolderCanBeWritten) {
  const std::filesystem::path data_dir = SavedFolder("writable-again");
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  // Reads the file through its own connection, so it shows what is stored, not what the running
  // server holds. The query names no player, which is enough while the folder has a single
  // account.
  const auto saved_dm = [&] { return Connection(file).QueryText("SELECT balance FROM balances WHERE code = 'DM'"); };
  exitrow::testing::ReadOnlyMedium medium(data_dir);
  auto server = Start(data_dir);
  ASSERT_EQ(server->Notice()->kind, StorageNotice::Kind::ReadOnly);
  EXPECT_EQ(AddDm(*server, 5), 12);
  eng::LogCapture log;
  // A refused save must leave the session intact, because the next attempt has to store the 12.
  EXPECT_FALSE(server->SaveSession()) << "the folder still refuses writes";
  medium.Lift();
  // As when the game goes to the background, where it may be ended without a stop.
  EXPECT_TRUE(server->SaveSession());
  EXPECT_EQ(saved_dm(), "12");
  // False covers both a failed save and having nothing to save, so a caller cannot take it as an
  // error by itself.
  EXPECT_FALSE(server->SaveSession()) << "nothing new to save";
  // A change after the save, so that the stop below has something new to write.
  EXPECT_EQ(AddDm(*server, 1), 13);
  server.reset();
  // One message from the SaveSession that worked and one from the stop. The two calls that
  // returned false add none.
  EXPECT_EQ(log.CountContaining("progress was saved to"), 2u);
  auto reopened = Start(data_dir);
  EXPECT_FALSE(reopened->Notice().has_value());
  EXPECT_EQ(AddDm(*reopened, 0), 13);
  // Files with ".session-" in their name must not stay behind in the player's folder.
  for (const auto& entry : std::filesystem::directory_iterator(data_dir))
    EXPECT_EQ(entry.path().string().find(".session-"), std::string::npos) << entry.path();
}

TEST_F(StorageRecoveryTest, ASavedFileChangedDuringTheSessionIsNotWrittenOver) {
  const std::filesystem::path data_dir = SavedFolder("changed");
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  exitrow::testing::ReadOnlyMedium medium(data_dir);
  auto server = Start(data_dir);
  ASSERT_EQ(server->Notice()->kind, StorageNotice::Kind::ReadOnly);
  EXPECT_EQ(AddDm(*server, 5), 12);
  // Writing is possible again from here, so only the changed file can keep the stop from saving.
  medium.Lift();
  // Another copy of the game, say, saved its own progress meanwhile.
  Connection(file).Exec("UPDATE balances SET balance = 40");
  eng::LogCapture log;
  server.reset();
  EXPECT_EQ(log.CountContaining("was changed by another program"), 1u);
  // 40 is the other program's value. The session's 12 is given up so that the newer file is not
  // overwritten.
  EXPECT_EQ(AddDm(*Start(data_dir), 0), 40);
}

// A crash left commits in the saved file's log, and the disk refused writes at the next start: the
// session, which read those commits, is saved over the file once it can be written, the server's
// own handling of the log (new inodes for the same bytes) being no other program's change.
TEST_F(StorageRecoveryTest, ASessionStartedOnACrashesLogIsSavedOnceTheFolderCanBeWritten) {
  const std::filesystem::path saved = SavedFolder("crashed");
  const std::filesystem::path data_dir = root_ / "crash-left";
  std::filesystem::create_directories(data_dir);
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  {
    // The files as a kill leaves them: a commit in the log, not yet folded into the file.
    Connection open(PlayerStore::FileFor(saved, title_));
    open.Exec("PRAGMA wal_autocheckpoint=0");
    open.Exec("UPDATE balances SET balance = 9 WHERE code = 'DM'");
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::copy_file(PlayerStore::FileFor(saved, title_).string() + suffix, file.string() + suffix);
    }
  }
  ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
  exitrow::testing::ReadOnlyMedium medium(data_dir);
  auto server = Start(data_dir);
  ASSERT_EQ(server->Notice()->kind, StorageNotice::Kind::ReadOnly);
  EXPECT_EQ(AddDm(*server, 5), 14) << "the session starts from the log's commit";
  medium.Lift();
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string companion = file.string() + suffix;
    std::filesystem::copy_file(companion, companion + ".new");
    std::filesystem::rename(companion + ".new", companion);
  }
  eng::LogCapture log;
  server.reset();
  EXPECT_EQ(log.CountContaining("progress was saved to"), 1u);
  EXPECT_EQ(log.CountContaining("this session's progress was not written over it"), 0u);
  EXPECT_EQ(AddDm(*Start(data_dir), 0), 14);
}

TEST_F(StorageRecoveryTest, ALockedDatabaseIsReportedAndLeftInPlace) {
  const std::filesystem::path data_dir = root_ / "locked";
  // Leaves a valid database behind, so the lock is the only thing wrong at the next start.
  Start(data_dir).reset();
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  // Another program holding the file: it waits out the busy timeout, then gives way.
  Connection other(file);
  // Setting the mode takes no lock by itself; the transaction on the next line does. The
  // connection is declared before the server and so outlives it, which keeps the file locked for
  // the whole test.
  other.Exec("PRAGMA locking_mode=EXCLUSIVE");
  other.Exec("BEGIN EXCLUSIVE");
  eng::LogCapture log;
  auto server = Start(data_dir);
  ASSERT_TRUE(server->Notice().has_value());
  EXPECT_EQ(server->Notice()->kind, StorageNotice::Kind::Locked);
  EXPECT_EQ(log.CountContaining("locked by another program"), 1u);
  EXPECT_EQ(Login(*server), 200);
  EXPECT_TRUE(std::filesystem::exists(file));
  // A lock is not damage, so the file must not be renamed as a corrupt one is.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
}

TEST_F(StorageRecoveryTest, ANewerServersDatabaseIsLeftAsItWas) {
  const std::filesystem::path data_dir = root_ / "newer";
  Start(data_dir).reset();
  const std::filesystem::path file = PlayerStore::FileFor(data_dir, title_);
  // Marks the file with a version far above the server's own; the connection is a temporary and is
  // closed again before the start.
  Connection(file).Exec("PRAGMA user_version=999");
  eng::LogCapture log;
  auto server = Start(data_dir);
  ASSERT_TRUE(server->Notice().has_value());
  EXPECT_EQ(server->Notice()->kind, StorageNotice::Kind::Unusable);
  EXPECT_EQ(log.CountContaining("newer server"), 1u);
  EXPECT_EQ(Login(*server), 200);
  // Stopped before the file is examined, so that a write made during the stop would show up too.
  server.reset();
  Connection kept(file);
  EXPECT_EQ(kept.QueryText("PRAGMA user_version"), "999");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
}

TEST_F(StorageRecoveryTest, TheProgramRefusesADamagedDatabaseInsteadOfRecovering) {
  const std::filesystem::path data_dir = root_ / "program";
  std::filesystem::create_directories(data_dir);
  std::ofstream(PlayerStore::FileFor(data_dir, title_), std::ios::binary) << std::string(8192, '\x01');
  ServerOptions options;
  options.dataDir = data_dir;
  options.title = title_;
  EXPECT_THROW(TitleServer server(options), ServerError);
  EXPECT_TRUE(std::filesystem::exists(PlayerStore::FileFor(data_dir, title_)));
}

}  // namespace
}  // namespace exitrow::server::testing
