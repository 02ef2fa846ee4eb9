// The shipped title configuration, and what a broken one is refused for.
#include "server/title_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace exitrow::server {
namespace {

using nlohmann::json;

// Presence is checked first and shape second: the structured entries are held in titleData as
// text, so they are parsed again here, and text that is not JSON throws and fails the test. ASSERT
// is used where the lines after it would dereference or index what was just checked.
TEST(TitleConfigTest, TheShippedTitleHoldsEveryCurrencyAndKeyTheGameUses) {
  const TitleConfig title = LoadTitleConfig(DefaultTitleFile());
  EXPECT_FALSE(title.titleId.empty());
  EXPECT_EQ(title.ticketLifetime, std::chrono::hours(24));
  EXPECT_TRUE(title.allowClientAddCurrency);
  EXPECT_TRUE(title.allowClientSubtractCurrency);
  EXPECT_EQ(title.clientProfileOptions.count("ShowLocations"), 1u);
  // An update at every user data limit fits in one request body, with room for JSON escapes.
  EXPECT_GT(title.maxBodyBytes,
            2 * title.userDataMaxKeysPerUpdate * (title.userDataMaxKeyLength + title.userDataMaxValueBytes));
  for (const char* code : {"DM", "LV", "HT", "HU", "SL", "RV", "SD"}) {
    ASSERT_NE(title.FindCurrency(code), nullptr) << code;
  }
  EXPECT_EQ(title.FindCurrency("LV")->initialDeposit, 1);  // the first level is the current one
  EXPECT_GT(title.FindCurrency("HT")->initialDeposit, 0);
  EXPECT_GT(title.FindCurrency("SL")->initialDeposit, 0);
  for (const char* key : {"Version", "Noob", "Pro", "Master", "StarsRequired", "Stage", "LevelBlocks", "Tiers",
                          "TierAchievements", "TierBlockers"}) {
    EXPECT_EQ(title.titleData.count(key), 1u) << key;
  }
  // "Version" has at least two numeric parts.
  const std::string& version = title.titleData.at("Version");
  // This check matters for the next line too. For "1.0" find gives 1 and stoi reads "0"; for "1"
  // it gives npos, npos + 1 wraps to 0, and stoi would read the whole string without throwing.
  EXPECT_NE(version.find('.'), std::string::npos);
  EXPECT_NO_THROW((void)std::stoi(version.substr(version.find('.') + 1)));

  const json blocks = json::parse(title.titleData.at("LevelBlocks"));
  // An empty list would let the loop below pass without checking anything. The at() call also
  // proves the key exists, which operator[] on a const json needs.
  ASSERT_FALSE(blocks.at("level_block").empty());
  for (const auto& block : blocks["level_block"]) {
    EXPECT_TRUE(block.at("level").is_number_integer());
    EXPECT_TRUE(block.at("diamonds").is_number_integer());
  }
  const json tiers = json::parse(title.titleData.at("Tiers"));
  for (const char* tier : {"Tier1", "Tier2", "Tier3"}) {
    ASSERT_TRUE(tiers.at(tier).is_object()) << tier;
    for (const auto& [code, name] : tiers[tier].items()) {
      EXPECT_EQ(code.size(), 2u) << code;
      // The cast keeps a char with a negative value out of std::isupper, whose behaviour is
      // undefined for it.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(code[0])) &&
                  std::isupper(static_cast<unsigned char>(code[1])));
    }
  }
  EXPECT_EQ(tiers["Tier1"].count(title.countryCode), 1u) << "the configured country sits in a tier";
  const json blockers = json::parse(title.titleData.at("TierBlockers"));
  const json achievements = json::parse(title.titleData.at("TierAchievements"));
  for (int tier = 1; tier <= 3; ++tier) {
    // Tier 1 gives "tier1Blocker", with a small t, unlike the "Tier1" keys of the tiers above.
    const json& tier_blockers = blockers.at("tier" + std::to_string(tier) + "Blocker");
    ASSERT_FALSE(tier_blockers.empty());
    for (const auto& blocker : tier_blockers) {
      // Players start with an "LV" deposit of 1, so a blocker at level 1 would stand in front of
      // the very first level.
      EXPECT_GT(blocker.at("levelToBlock").get<int>(), 1);
      EXPECT_GT(blocker.at("diamonds").get<int>(), 0);
    }
    // Noob, Master, Pro: three thresholds, each above the one before.
    const json& ranks = achievements.at("tier" + std::to_string(tier) + "Achievements");
    // Fatal because ranks[2] below would be out of range in a shorter const array.
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_LT(ranks[0].at("levelNeed").get<int>(), ranks[1].at("levelNeed").get<int>());
    EXPECT_LT(ranks[1].at("levelNeed").get<int>(), ranks[2].at("levelNeed").get<int>());
    for (const auto& rank : ranks) EXPECT_TRUE(rank.at("Achievement").is_number_integer());
  }
}

// Each case lays one patch over a fresh copy of the valid configuration and expects a
// TitleConfigError whose text contains the given words.
TEST(TitleConfigTest, BrokenConfigurationsAreRefusedByName) {
  const json valid = {{"TitleId", "AB12"}, {"VirtualCurrencies", {{{"CurrencyCode", "DM"}, {"InitialDeposit", 0}}}}};
  // The unpatched configuration has to pass, otherwise the refusals below could come from
  // something other than the patch.
  EXPECT_NO_THROW(ParseTitleConfig(valid));
  const struct {
    json patch;
    // Text the error must contain: mostly the offending field or key, but "twice" for a repeated
    // currency code.
    const char* mentions;
  } cases[] = {
      {{{"TitleId", ""}}, "TitleId"},
      {{{"TitleId", "ab12"}}, "TitleId"},
      {{{"Tilteid", "AB12"}}, "Tilteid"},
      {{{"SessionTicketLifetimeSeconds", 0}}, "SessionTicketLifetimeSeconds"},
      {{{"SessionTicketLifetimeSeconds", "1d"}}, "SessionTicketLifetimeSeconds"},
      {{{"MaxRequestBodyBytes", 10}}, "MaxRequestBodyBytes"},
      {{{"PlayerLocation", {{"CountryCode", "usa"}}}}, "CountryCode"},
      {{{"PlayerLocation", {{"ContinentCode", "XX"}}}}, "ContinentCode"},
      {{{"Settings", {{"AllowClientToAddVirtualCurrency", "yes"}}}}, "AllowClientToAddVirtualCurrency"},
      {{{"Settings", {{"AllowEverything", true}}}}, "AllowEverything"},
      {{{"VirtualCurrencies", {{{"CurrencyCode", "DMX"}}}}}, "CurrencyCode"},
      {{{"VirtualCurrencies", {{{"CurrencyCode", "RM"}}}}}, "RM"},
      {{{"VirtualCurrencies", {{{"CurrencyCode", "DM"}}, {{"CurrencyCode", "DM"}}}}}, "twice"},
      {{{"VirtualCurrencies", {{{"CurrencyCode", "DM"}, {"InitialDeposit", 3000000000LL}}}}}, "InitialDeposit"},
      {{{"TitleData", {{"!secret", "x"}}}}, "!secret"},
      {{{"TitleData", {{"Empty", nullptr}}}}, "Empty"},
  };
  for (const auto& c : cases) {
    json config = valid;
    // update() replaces whole top-level members. A patched "VirtualCurrencies" therefore drops the
    // valid "DM" entry, while "Tilteid" is added beside a good "TitleId", so that the unknown key
    // is what gets refused.
    config.update(c.patch);
    try {
      // EXPECT_THROW would not give access to the message, hence the try block. ADD_FAILURE lets
      // the remaining cases run.
      ParseTitleConfig(config);
      ADD_FAILURE() << "accepted " << c.patch.dump();
    } catch (const TitleConfigError& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
    }
  }
}

// A string value is passed on unquoted and unchanged, while an object is serialized compactly,
// with no spaces, into the text clients receive.
TEST(TitleConfigTest, JsonTitleDataIsServedAsText) {
  const TitleConfig title = ParseTitleConfig(
      {{"TitleId", "AB12"}, {"TitleData", {{"Plain", "1.0"}, {"Structured", {{"level_block", json::array()}}}}}});
  EXPECT_EQ(title.titleData.at("Plain"), "1.0");
  EXPECT_EQ(title.titleData.at("Structured"), "{\"level_block\":[]}");
}

TEST(TitleConfigTest, AFileWithAnythingAfterTheConfigurationIsRefused) {
  const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "tailed-title.json";
  const std::string config = R"({"TitleId":"AB12"})";
  // The NUL is built by count because a string made from a plain literal would end at it. The
  // tails are 8 and 3 bytes long, which is how the failure message tells them apart.
  for (const std::string& tail : {std::string(1, '\0') + "garbage", std::string(" {}")}) {
    // The temporary stream truncates the file on opening and closes it at the end of this
    // statement, so the load below sees the complete text.
    std::ofstream(file, std::ios::binary) << config << tail;
    EXPECT_THROW(LoadTitleConfig(file), TitleConfigError) << tail.size();
  }
  // Trailing whitespace is not content, so a file ending in a newline still loads.
  std::ofstream(file, std::ios::binary) << config << " \n";
  EXPECT_EQ(LoadTitleConfig(file).titleId, "AB12");
}

}  // namespace
}  // namespace exitrow::server
