/*
 * Tests the order of resource names and the in-memory folder listing that follows it. Runs of
 * digits compare as numbers, so level 2 comes before level 10, and names that differ only in
 * leading zeros still have a fixed order.
 */
#include "platform/text_resources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/memory_text_resources.h"

namespace platform {
namespace {

TEST(NaturalNameLess, DigitRunsCompareByValue) {
  std::vector<std::string> names = {"levels/10.json",
                                    "levels/9.json",
                                    "levels/100.json",
                                    "levels/009.json",
                                    "levels/1.json",
                                    "levels/b.json",
                                    "levels/a2.json",
                                    "levels/a10.json",
                                    "levels/2.json",
                                    "levels/02.json",
                                    "levels/99999999999999999999.json"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalNameLess(a, b); });
  // Of equal values the one with leading zeros comes first, as 009 before 9. The twenty-digit name
  // exceeds a 64-bit integer, so digit runs cannot simply be converted and compared.
  EXPECT_EQ(names, (std::vector<std::string>{"levels/1.json", "levels/02.json", "levels/2.json", "levels/009.json",
                                             "levels/9.json", "levels/10.json", "levels/100.json",
                                             "levels/99999999999999999999.json", "levels/a2.json", "levels/a10.json",
                                             "levels/b.json"}));
  // A strict order: nothing is less than itself, and equal values in other spellings still differ.
  EXPECT_FALSE(NaturalNameLess("7", "7"));
  // Exactly one direction may be true; if both were false, the sort could leave the two in either
  // order.
  EXPECT_NE(NaturalNameLess("07", "7"), NaturalNameLess("7", "07"));
}

TEST(MemoryTextResources, ListsOnlyTheFolderItselfInPlayOrder) {
  headless::MemoryTextResources texts;
  // Added in the wrong order on purpose; plain text order would also put "10" before "2".
  texts.Add("levels/0/10.json", "ten");
  texts.Add("levels/0/2.json", "two");
  texts.Add("levels/0/old/1.json", "below");
  // "levels/01" begins with "levels/0" but is another folder, so a bare prefix match would list
  // too much.
  texts.Add("levels/01/1.json", "other mode");
  EXPECT_EQ(texts.List("levels/0"), (std::vector<std::string>{"levels/0/2.json", "levels/0/10.json"}));
  EXPECT_EQ(texts.List("levels/0/"), texts.List("levels/0"));
  EXPECT_TRUE(texts.List("hints/0").empty());
  EXPECT_EQ(texts.Read("levels/0/2.json"), "two");
  EXPECT_EQ(texts.Read("levels/0/3.json"), std::nullopt);
}

}  // namespace
}  // namespace platform
