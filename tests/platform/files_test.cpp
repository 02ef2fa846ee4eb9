/*
 * Covers the rule that keeps a file name inside its folder, and the in-memory files with their
 * read-only assets. Put seeds a folder directly, Assets included, while Peek shows what is stored
 * after a refused write.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/headless/memory_files.h"

namespace platform {
namespace {

TEST(Files, NamesCannotLeaveTheirFolder) {
  for (const char* good : {"page.html", "offers/page.js", "a.b/c.jpg"}) EXPECT_TRUE(IsSafeRelativeName(good)) << good;
  for (const char* bad :
       {"", "/etc/passwd", "../secret", "a/../../b", "a/./b", "a//b", "a/", "..", ".", "C:/x", "a\\b", "file:///x"}) {
    EXPECT_FALSE(IsSafeRelativeName(bad)) << bad;
  }
  // The explicit length keeps the NUL in the name; built from the literal alone, the view would
  // end after "a".
  EXPECT_FALSE(IsSafeRelativeName(std::string_view("a\0b", 3)));
}

TEST(MemoryFiles, AssetsAreReadOnlyAndRefusedNamesTouchNothing) {
  headless::MemoryFiles files;
  files.Put(Folder::Assets, "page.html", "<html>");
  EXPECT_EQ(files.Read(Folder::Assets, "page.html").data, "<html>");
  EXPECT_FALSE(files.Read(Folder::Data, "page.html").ok);

  EXPECT_TRUE(files.Write(Folder::Data, "page.html", "copy").ok);
  EXPECT_EQ(files.Peek(Folder::Data, "page.html"), "copy");

  const FileResult intoAssets = files.Write(Folder::Assets, "page.html", "changed");
  EXPECT_FALSE(intoAssets.ok);
  EXPECT_FALSE(intoAssets.error.empty());
  EXPECT_EQ(files.Peek(Folder::Assets, "page.html"), "<html>");

  EXPECT_FALSE(files.Write(Folder::Data, "../page.html", "x").ok);
  // On a disk this name would lead back to the existing asset, yet it is still not read.
  EXPECT_FALSE(files.Read(Folder::Assets, "../assets/page.html").ok);
}

}  // namespace
}  // namespace platform
