/*
 * Pins down the KeyValueStore contract through its in-memory version. A key holds one value, an
 * integer or a string, and reading a missing key or the other kind gives the caller's default.
 * Writes and deletions count as unsaved until Save.
 */
#include "platform/key_value_store.h"

#include <gtest/gtest.h>

#include "platform/headless/memory_key_value_store.h"

namespace platform {
namespace {

TEST(MemoryKeyValueStore, OneValuePerKeyOfTheKindLastWritten) {
  headless::MemoryKeyValueStore memory;
  KeyValueStore& store = memory;
  EXPECT_EQ(store.GetInt("Star_1_7"), 0);
  EXPECT_EQ(store.GetInt("Star_1_7", 3), 3);
  EXPECT_EQ(store.GetString("DataInGame"), "");
  EXPECT_FALSE(store.HasKey("Star_1_7"));
  // Reading with a default stores nothing, so the key stays absent.
  EXPECT_FALSE(store.HasUnsavedWrites());

  store.SetInt("Star_1_7", 2);
  EXPECT_TRUE(store.HasUnsavedWrites());
  EXPECT_EQ(store.GetInt("Star_1_7", 9), 2);
  EXPECT_EQ(store.GetString("Star_1_7", "none"), "none") << "an integer does not read as a string";

  store.SetString("Star_1_7", "text");
  EXPECT_EQ(store.GetInt("Star_1_7", -1), -1) << "the string replaced the integer";
  EXPECT_EQ(store.GetString("Star_1_7"), "text");

  // The length 10 is 3 + 1 + 6 bytes; without it the string would end at "nul".
  store.SetString("weird '; key", std::string("nul\0inside", 10));
  EXPECT_EQ(store.GetString("weird '; key"), std::string("nul\0inside", 10));

  store.DeleteKey("Star_1_7");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("Star_1_7"));
  store.Save();
  EXPECT_EQ(memory.SaveCount(), 1);
  EXPECT_FALSE(store.HasUnsavedWrites());
  store.DeleteKey("weird '; key");
  EXPECT_TRUE(store.HasUnsavedWrites()) << "a deletion is a write";
}

}  // namespace
}  // namespace platform
