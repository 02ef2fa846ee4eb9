/*
 * Checks a keyed container of mixed values through its typed getters. Bundles start with one entry
 * or empty and are filled through addKey; a read that cannot be served must throw BundleError,
 * whose text is compared word for word. One set of stored entries serves both the reads that
 * succeed and the ones that fail, because the error has to name the type that was asked for.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/bundle.h"

namespace exitrow {
namespace {

TEST(BundleTest, OneIntegerEntry) {
  const Bundle bundle("level", 5);
  EXPECT_EQ(bundle.getValueInt("level"), 5);
  EXPECT_THROW(bundle.getValueStr("level"), BundleError);
  EXPECT_FALSE(bundle.IsContainKey("other"));
  EXPECT_TRUE(bundle.IsContainKey("level"));
  EXPECT_EQ(std::any_cast<int>(bundle.getValueObject("level")), 5);
}

TEST(BundleTest, AddingAKeyTwiceIsAnErrorAndKeepsTheFirstValue) {
  Bundle bundle("level", 5);
  try {
    bundle.addKey("level", 6);
    // Reached only if addKey did not throw; FAIL leaves the test at once, so the checks after the
    // handler are skipped.
    FAIL() << "no error";
  } catch (const BundleError& e) {
    EXPECT_EQ(e.key(), "level");
    EXPECT_STREQ(e.what(), "Bundle key \"level\" is already present.");
  }
  EXPECT_EQ(bundle.getValueInt("level"), 5);
}

TEST(BundleTest, GettersCheckPresenceAndType) {
  Bundle bundle;
  bundle.addKey("sound", true);
  bundle.addKey("volume", 0.5f);
  // A literal converts to bool more readily than to std::string, so the text read and the failing
  // bool read below together show that it was stored as text.
  bundle.addKey("url", "https://example.org/offers");
  // An empty any and a nullptr are present keys without a value: a text read gives nullopt, while
  // int and bool reads report a wrong type, not a missing key.
  bundle.addKey("none", std::any{});
  bundle.addKey("null", nullptr);

  EXPECT_TRUE(bundle.getValueBool("sound"));
  EXPECT_FLOAT_EQ(bundle.getValueFloat("volume"), 0.5f);
  EXPECT_EQ(bundle.getValueStr("url"), "https://example.org/offers");
  EXPECT_EQ(bundle.getValueStr("none"), std::nullopt);
  EXPECT_EQ(bundle.getValueStr("null"), std::nullopt);

  struct Case {
    const char* what;
    std::function<void()> get;
    const char* message;
  };
  const Case cases[] = {
      {"missing key", [&] { bundle.getValueInt("absent"); }, "Bundle key \"absent\" is missing."},
      {"missing object", [&] { bundle.getValueObject("absent"); }, "Bundle key \"absent\" is missing."},
      {"float as int", [&] { bundle.getValueInt("volume"); }, "Bundle key \"volume\" does not hold an int."},
      {"bool as float", [&] { bundle.getValueFloat("sound"); }, "Bundle key \"sound\" does not hold a float."},
      {"text as bool", [&] { bundle.getValueBool("url"); }, "Bundle key \"url\" does not hold a bool."},
      {"none as int", [&] { bundle.getValueInt("none"); }, "Bundle key \"none\" does not hold an int."},
      {"none as bool", [&] { bundle.getValueBool("null"); }, "Bundle key \"null\" does not hold a bool."},
      {"int as text", [&] { bundle.getValueStr("volume"); }, "Bundle key \"volume\" does not hold a string."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.get();
      // Records the miss and lets the loop go on, so one getter that does not throw cannot hide
      // the later cases.
      ADD_FAILURE() << "no error";
    } catch (const BundleError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace exitrow
