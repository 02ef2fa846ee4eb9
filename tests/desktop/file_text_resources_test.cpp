/*
 * Runs FileTextResources over a small content tree written to disk, checking which names it lists,
 * in what order, and which it reads. A log capture lives beside it in the fixture, because a
 * missing text, a refused name and an unreadable one all return nothing and differ only in what
 * they log.
 */
#include "file_text_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/log.h"

namespace exitrow::desktop {
namespace {

class FileTextResourcesTest : public ::testing::Test {
 protected:
  FileTextResourcesTest() : root(std::filesystem::path(std::getenv("HOME")) / "content") {
    std::filesystem::create_directories(root / "levels" / "0" / "nested");
    for (const char* name : {"levels/0/10.json", "levels/0/9.json", "levels/0/2.json", "modes.json"}) {
      std::ofstream(root / name) << "text of " << name;
    }
    // Sits beside the root, not in it, so "../secret.txt" names a file that really exists.
    std::ofstream(std::filesystem::path(std::getenv("HOME")) / "secret.txt") << "outside";
  }
  ~FileTextResourcesTest() override { std::filesystem::remove_all(root); }

  // Must stay declared before texts, which is initialised from it.
  std::filesystem::path root;
  FileTextResources texts{root};
  eng::LogCapture log;
};

TEST_F(FileTextResourcesTest, ListsAFoldersTextsInPlayOrder) {
  // Numbers sort by value: plain text order would put 10 before 2. The nested folder is left out.
  EXPECT_EQ(texts.List("levels/0"),
            (std::vector<std::string>{"levels/0/2.json", "levels/0/9.json", "levels/0/10.json"}));
  EXPECT_EQ(texts.List("levels/0/"), texts.List("levels/0"));
  EXPECT_EQ(texts.List(""), (std::vector<std::string>{"modes.json"}));
  EXPECT_TRUE(texts.List("levels/7").empty());
  EXPECT_TRUE(texts.List("../").empty());
}

TEST_F(FileTextResourcesTest, ReadsWholeTexts) {
  EXPECT_EQ(texts.Read("levels/0/9.json"), "text of levels/0/9.json");
  EXPECT_EQ(texts.Read("modes.json"), "text of modes.json");
}

TEST_F(FileTextResourcesTest, AMissingTextIsNothingWithoutComplaint) {
  EXPECT_EQ(texts.Read("levels/0/11.json"), std::nullopt);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(FileTextResourcesTest, NamesThatCouldLeaveTheFolderReadNothing) {
  // The last name points at a file inside the root, yet its form alone gets it refused. Five
  // names, five log lines.
  for (const char* name : {"../secret.txt", "levels/../../secret.txt", "/etc/hostname", "", "./modes.json"}) {
    EXPECT_EQ(texts.Read(name), std::nullopt) << name;
  }
  EXPECT_EQ(log.CountContaining("refused the name"), 5u);
}

TEST_F(FileTextResourcesTest, AFolderIsNotAText) {
  EXPECT_EQ(texts.Read("levels/0/nested"), std::nullopt);
  EXPECT_EQ(log.CountContaining("cannot read"), 1u);
}

}  // namespace
}  // namespace exitrow::desktop
