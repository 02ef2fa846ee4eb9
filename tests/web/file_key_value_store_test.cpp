/*
 * Checks a key-value store kept in one file, both through its text form and through real files on
 * disk. Each test gets an empty folder from the fixture, writes through one store object and then
 * opens another on the same path, so the second can know only what reached the disk. The text
 * functions are tested without files, by cutting and altering what the writer produced. The last
 * two tests put a damaged file, or a folder in the way of the write, before the store and check
 * values, pending state and logged errors together.
 */
#include "file_key_value_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/log.h"

namespace {

using exitrow::web::FileKeyValueStore;
using exitrow::web::ReadStoreText;
using exitrow::web::WriteStoreText;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads raw bytes with no newline or whitespace handling, so a comparison is exact; a file that
  // cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test binaries running at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() / ("exitrow-web-store-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed before TearDown may have left a folder under a reused process id.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "game.store";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::filesystem::path file;
  eng::LogCapture log;
};

TEST_F(FileStoreTest, ValuesGoThroughByteForByteAndSurviveAReopenOnlyOnceSaved) {
  // The explicit lengths, 33 and 16, keep the zero bytes: built from the bare literals, the key
  // would end before "nul" and the value would be empty.
  const std::string oddKey("key with spaces\nand a newline\0nul", 33);
  const std::string oddValue("\0\xff 12 s 3 end 1\n", 16);
  int persisted = 0;
  {
    FileKeyValueStore store(file, [&] { ++persisted; });
    store.SetInt("Star_0_1", -3);
    store.SetString(oddKey, oddValue);
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasUnsavedWrites());
    EXPECT_EQ(store.GetString(oddKey), oddValue);
    EXPECT_EQ(store.GetString("Star_0_1", "d"), "d") << "the other kind reads as the default";
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before a save";
    store.Save();
    EXPECT_FALSE(store.HasUnsavedWrites());
    EXPECT_EQ(persisted, 1) << "each save that wrote asks for the folder to be kept";
    store.Save();
    EXPECT_EQ(persisted, 1) << "a save with nothing new writes nothing";
    // Set but not saved before the scope ends, so the reopen below also shows that destroying a
    // store does not save it.
    store.SetInt("unsaved", 1);
  }
  FileKeyValueStore again(file);
  EXPECT_EQ(again.GetInt("Star_0_1"), -3);
  EXPECT_EQ(again.GetString(oddKey), oddValue);
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_FALSE(again.HasKey("unsaved"));
  again.DeleteKey("empty");
  again.Save();
  EXPECT_FALSE(FileKeyValueStore(file).HasKey("empty"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new")) << "the new file replaced the old one";
}

TEST_F(FileStoreTest, EveryCutOrAlteredFileReadsAsDamagedNeverAsFewerValues) {
  const std::string whole = WriteStoreText({{"a", 1}, {"level", std::string("two\nlines")}, {"z", -7}});
  // Without this, a reader that refused everything would pass the checks below.
  ASSERT_TRUE(ReadStoreText(whole).has_value());
  // A save cut anywhere, as a tab closed mid-write could leave a file without its rename.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(ReadStoreText(whole.substr(0, cut)).has_value()) << "cut at " << cut;
  }
  // In turn: a byte after the end, another number in the header, an integer beyond 32 bits, an end
  // count of 2 for one record, a key length of 9 for a one-byte key, and an unknown record kind.
  for (const std::string& bad :
       {whole + "x", std::string("exitrow-store 2\nend 0\n"),
        std::string("exitrow-store 1\ni 1 a 99999999999\nend 1\n"), std::string("exitrow-store 1\ni 1 a 1\nend 2\n"),
        std::string("exitrow-store 1\ns 9 a 1 x\nend 1\n"), std::string("exitrow-store 1\nq 1 a 1\nend 1\n")}) {
    EXPECT_FALSE(ReadStoreText(bad).has_value()) << bad;
  }
}

TEST_F(FileStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
  const std::string damaged = WriteStoreText({{"LV", 40}}).substr(0, 20);
  { std::ofstream(file, std::ios::binary) << damaged; }
  {
    FileKeyValueStore store(file);
    // Fatal on failure, as the next line dereferences the optional.
    ASSERT_TRUE(store.SetAside().has_value());
    EXPECT_EQ(ReadAll(*store.SetAside()), damaged) << "the damaged file is kept as it was";
    EXPECT_FALSE(store.HasKey("LV"));
    const auto errors = log.Texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U) << "one error line says so";
    EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
    store.SetInt("LV", 2);
    store.Save();
  }
  // A second damaged file goes beside the first, not over it.
  { std::ofstream(file, std::ios::binary) << "nonsense"; }
  FileKeyValueStore store(file);
  ASSERT_TRUE(store.SetAside().has_value());
  EXPECT_EQ(ReadAll(*store.SetAside()), "nonsense");
  EXPECT_EQ(ReadAll(dir / "game.store.corrupt-1"), damaged);
}

TEST_F(FileStoreTest, ASaveThatCannotBeWrittenStaysPendingAndLosesNothingSavedBefore) {
  {
    FileKeyValueStore store(file);
    store.SetInt("LV", 2);
    store.Save();
  }
  // Where the new file would go stands a folder: the write fails, as on a full or read-only medium
  // (and for root too, whom file modes do not stop).
  const std::filesystem::path blocker = file.string() + ".new";
  std::filesystem::create_directory(blocker);
  FileKeyValueStore store(file);
  store.SetInt("LV", 3);
  store.Save();
  store.Save();
  EXPECT_FALSE(store.LastSaveWritten());
  EXPECT_TRUE(store.HasUnsavedWrites());
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1U) << "one line, not one per try";
  EXPECT_EQ(FileKeyValueStore(file).GetInt("LV"), 2) << "the last save is still whole";
  std::filesystem::remove(blocker);
  // No value is set again: the 3 from the failed saves must still be pending for this one to write
  // it.
  store.Save();
  EXPECT_FALSE(store.HasUnsavedWrites());
  EXPECT_EQ(FileKeyValueStore(file).GetInt("LV"), 3);
}

}  // namespace
