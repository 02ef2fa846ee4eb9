/*
 * Drives the title data request from sending to its effects. LoadTitleData leaves a request
 * pending in the fake backend, Release or Fail supplies the answer, and nothing is handled until
 * StepFrame runs. Handling then stores the values in the account, sets the tier, blockers and
 * achievements on the main manager, raises OnDataLoaded and finally marks the data as loaded.
 * Tests that depend on the player's country or tier must therefore set it before the answer is
 * handled. The record tests at the end call the JSON parsers and tier lookups directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/country_codes.h"
#include "backend/root.h"
#include "backend/title_data_format_error.h"
#include "backend_fixture.h"

namespace exitrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// DE stands in two tiers, so a lookup shows which one wins. Only the keys matter; the values may
// be names or empty.
const char* kTiers =
    R"({"Tier1": {"US": "United States", "DE": ""}, "Tier2": {"BR": "", "DE": ""}, "Tier3": {"IN": ""}})";
// Tier 2 names level 25 twice with different needs, which lets the tests tell "first that holds"
// from "first in the list".
const char* kBlockers = R"({"tier1Blocker": [{"levelToBlock": 30, "diamonds": 70}],
                            "tier2Blocker": [{"levelToBlock": 25, "diamonds": 50}, {"levelToBlock": 25, "diamonds": 60}],
                            "tier3Blocker": [{"levelToBlock": 20, "diamonds": 40}]})";
// The needed level differs in each tier, so a single number tells which tier was picked.
const char* kAchievements = R"({"tier1Achievements": [{"Achievement": 1, "levelNeed": 20}],
                                "tier2Achievements": [{"Achievement": 1, "levelNeed": 15}],
                                "tier3Achievements": [{"Achievement": 1, "levelNeed": 10}]})";

// Six of the ten requested keys, enough to fill every field the tests look at. Noob, Pro, Master
// and Stage are absent.
platform::GetTitleDataResult FullAnswer() {
  platform::GetTitleDataResult answer;
  answer.Data = {{"Version", "1.4"},
                 {"StarsRequired", "30"},
                 {"LevelBlocks", R"({"level_block": [{"level": 25, "diamonds": 50}]})"},
                 {"Tiers", kTiers},
                 {"TierBlockers", kBlockers},
                 {"TierAchievements", kAchievements}};
  return answer;
}

class TitleDataTest : public BackendFixture {
 protected:
  // Sends the request, answers it and runs the frame that handles the answer.
  void Answer(const platform::GetTitleDataResult& answer) {
    // The order matters: the request has to be pending before Release can answer it, and the frame
    // must come last because the answer is handled there.
    Account().LoadTitleData();
    platform.backend.Release("GetTitleData", answer);
    StepFrame();
  }
};

TEST_F(TitleDataTest, RequestsTheTenKeysInOrder) {
  Account().LoadTitleData();
  const auto& request = platform.backend.PendingRequest<platform::GetTitleDataRequest>("GetTitleData");
  // Stops the test here if no keys were set, since the next line dereferences the optional.
  ASSERT_TRUE(request.Keys.has_value());
  EXPECT_THAT(*request.Keys, ElementsAre("Version", "Noob", "Pro", "Master", "StarsRequired", "Stage", "LevelBlocks",
                                         "Tiers", "TierAchievements", "TierBlockers"));
}

TEST_F(TitleDataTest, AnswerIsHandledInTheNextFrameAndFillsEverything) {
  // BR is listed only in tier 2, so both tier 2 blockers and the tier 2 achievement are expected
  // below.
  main->playerCountryCode = "BR";
  std::vector<int> shares;
  // Starts as true so that the check for false fails if the listener never ran.
  bool loadedDuringEvent = true;
  MainManager::OnDataLoaded.AddListener([&](int share) {
    shares.push_back(share);
    // Reads the flag from inside the event: listeners run before the data is marked as loaded, so
    // one that checks IsTitleDataLoaded still sees false.
    loadedDuringEvent = Account().IsTitleDataLoaded;
  });

  Account().LoadTitleData();
  platform.backend.Release("GetTitleData", FullAnswer());
  EXPECT_TRUE(shares.empty()) << "handled inside the release, not in a frame";
  StepFrame();

  EXPECT_THAT(shares, ElementsAre(30));
  EXPECT_FALSE(loadedDuringEvent);
  EXPECT_TRUE(Account().IsTitleDataLoaded);
  // One line per entry, in the map's order, each ending in its value.
  const auto lines = Infos();
  ASSERT_EQ(lines.size(), 6u);
  // The keys sort as LevelBlocks, StarsRequired, TierAchievements, TierBlockers, Tiers, Version,
  // although FullAnswer lists Version first. Entries 0, 1 and 5 are therefore these three.
  EXPECT_EQ(lines[0], std::string("GetTitleData completed.") + R"({"level_block": [{"level": 25, "diamonds": 50}]})");
  EXPECT_EQ(lines[1], "GetTitleData completed.30");
  EXPECT_EQ(lines[5], "GetTitleData completed.1.4");

  EXPECT_EQ(Account().GetTitleDataValue("Version"), "1.4");
  ASSERT_TRUE(Account().rootData.level_block.has_value());
  EXPECT_EQ(Account().rootData.level_block->at(0).diamonds, 50);
  EXPECT_EQ(main->playerTier, PlayerCountryTier::Tier2);
  // The blockers and achievements of the tier computed from this same answer.
  ASSERT_TRUE(main->currentBlockers.has_value());
  EXPECT_THAT(*main->currentBlockers, ElementsAre(PlayfabBlocker(25, 50), PlayfabBlocker(25, 60)));
  ASSERT_TRUE(main->currentAchievements.has_value());
  EXPECT_THAT(*main->currentAchievements, ElementsAre(PlayfabAchievementsData(1, 15)));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

// An absent key means "no change" and not "clear": the tier and blockers set beforehand survive,
// and the achievements, never set, stay unset. The share is still reported and the data still
// counts as loaded.
TEST_F(TitleDataTest, WithoutTierKeysTheMainManagerFieldsKeepTheirValues) {
  main->playerTier = PlayerCountryTier::Tier1;
  main->currentBlockers = std::vector<PlayfabBlocker>{PlayfabBlocker(5, 5)};
  int raised = 0;
  MainManager::OnDataLoaded.AddListener([&](int) { ++raised; });

  platform::GetTitleDataResult answer;
  answer.Data = {{"Version", "1.0"}, {"LevelBlocks", R"({"level_block": []})"}};
  Answer(answer);

  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Account().IsTitleDataLoaded);
  EXPECT_EQ(main->playerTier, PlayerCountryTier::Tier1);
  EXPECT_THAT(*main->currentBlockers, ElementsAre(PlayfabBlocker(5, 5)));
  EXPECT_FALSE(main->currentAchievements.has_value());
}

// The tier comes from the main manager when the answer brings none, so tier 1's blocker (30, 70)
// is chosen. With the tier at None it would have been tier 3's.
TEST_F(TitleDataTest, WithoutTiersBlockersArePickedByTheKeptTier) {
  main->playerTier = PlayerCountryTier::Tier1;
  platform::GetTitleDataResult answer;
  answer.Data = {{"LevelBlocks", "{}"}, {"TierBlockers", kBlockers}};
  Answer(answer);
  EXPECT_THAT(*main->currentBlockers, ElementsAre(PlayfabBlocker(30, 70)));
}

TEST_F(TitleDataTest, MissingOrUnreadableValuesLogOneLineAndTheRestIsProcessed) {
  ExpectErrorLog("Title data \"Tiers\" cannot be read");
  ExpectErrorLog("Title data \"TierAchievements\" cannot be read");
  // US is a tier 1 country, so a tier that is still Tier3 afterwards shows that the broken text
  // was not applied in part.
  main->playerCountryCode = "US";
  main->playerTier = PlayerCountryTier::Tier3;
  int raised = 0;
  MainManager::OnDataLoaded.AddListener([&](int) { ++raised; });

  platform::GetTitleDataResult answer;
  // Three different faults in one answer: LevelBlocks is missing, Tiers is not JSON, and
  // TierAchievements is valid JSON with a number where an array belongs. TierBlockers is the one
  // good value and must still get through.
  answer.Data = {
      {"Tiers", "{not json"}, {"TierBlockers", kBlockers}, {"TierAchievements", R"({"tier3Achievements": 7})"}};
  Answer(answer);

  // A missing LevelBlocks is only a warning, while a value that came but can't be read is an
  // error.
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("\"LevelBlocks\"")));
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("\"Tiers\""));
  EXPECT_THAT(errors[1], HasSubstr("\"TierAchievements\""));
  // The unreadable tiers left the tier alone, so the blockers are tier 3's.
  EXPECT_EQ(main->playerTier, PlayerCountryTier::Tier3);
  EXPECT_THAT(*main->currentBlockers, ElementsAre(PlayfabBlocker(20, 40)));
  EXPECT_FALSE(main->currentAchievements.has_value());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Account().IsTitleDataLoaded);
}

// A failed request raises no event and leaves the flag false, so code waiting for the title data
// share gets nothing from it.
TEST_F(TitleDataTest, FailureLogsTwoErrorLinesAndChangesNothing) {
  ExpectErrorLog("GetTitleData failed.");
  ExpectErrorLog("/Client/GetTitleData: down");
  int raised = 0;
  MainManager::OnDataLoaded.AddListener([&](int) { ++raised; });
  Account().LoadTitleData();
  platform.backend.Fail("GetTitleData",
                        platform::headless::HeadlessBackendClient::Error("ServiceUnavailable", 0, 503, "down"));
  // Failures wait for a frame just as answers do; the log is read only after it.
  StepFrame();

  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "GetTitleData failed.");
  EXPECT_THAT(errors[1], HasSubstr("/Client/GetTitleData"));
  EXPECT_THAT(errors[1], HasSubstr("down"));
  EXPECT_FALSE(Account().IsTitleDataLoaded);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(platform.backend.CallCount("GetTitleData"), 1u) << "no retry";
}

TEST_F(TitleDataTest, ValueLookups) {
  platform::GetTitleDataResult answer;
  // One value for each way a lookup can go: a plain number, a negative one with spaces around it,
  // a word, and an empty text. Master is left out to be the absent key.
  answer.Data = {{"LevelBlocks", "{}"}, {"StarsRequired", "30"}, {"Stage", " -4 "}, {"Noob", "twelve"}, {"Pro", ""}};
  Answer(answer);
  // Drops the lines logged while the answer was handled, so the counts below come from the lookups
  // alone.
  log.Clear();

  EXPECT_EQ(Account().GetTitleDataValue("Master"), std::nullopt);
  // A key with an empty value is present and returns the empty text; only an absent key gives
  // nullopt.
  EXPECT_EQ(Account().GetTitleDataValue("Pro"), "");
  // The integer lookup returns -1 both for an absent key and for an unreadable number, so callers
  // can't tell them apart by the result. The log does: only the unreadable ones, Noob and Pro,
  // warn, which makes two.
  EXPECT_EQ(Account().GetTitleDataValueInInt("Master"), -1);
  EXPECT_TRUE(log.Lines().empty()) << "an absent key is not a fault";
  EXPECT_EQ(Account().GetTitleDataValueInInt("StarsRequired"), 30);
  EXPECT_EQ(Account().GetTitleDataValueInInt("Stage"), -4);
  EXPECT_EQ(Account().GetTitleDataValueInInt("Noob"), -1);
  EXPECT_EQ(Account().GetTitleDataValueInInt("Pro"), -1);
  EXPECT_EQ(Warnings().size(), 2u);
}

// Each answer reports its own 30, not a running total, so a listener that sums the shares would
// reach 60 after a reload.
TEST_F(TitleDataTest, ASecondAnswerOverwritesAndRaisesAgain) {
  std::vector<int> shares;
  MainManager::OnDataLoaded.AddListener([&](int share) { shares.push_back(share); });
  platform::GetTitleDataResult first;
  first.Data = {{"LevelBlocks", "{}"}, {"Version", "1.0"}};
  Answer(first);
  platform::GetTitleDataResult second;
  second.Data = {{"LevelBlocks", "{}"}, {"Version", "1.1"}};
  Answer(second);
  EXPECT_THAT(shares, ElementsAre(30, 30));
  EXPECT_EQ(Account().GetTitleDataValue("Version"), "1.1");
}

TEST_F(TitleDataTest, WithoutAClientNothingIsSentAndOneErrorIsLogged) {
  ExpectErrorLog("no backend client is set; GetTitleData was not sent.");
  // Both the account's own client and the services in force are emptied, so neither can supply
  // one.
  account.SetClient(nullptr);
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
  // LoadTitleData runs.
  platform::ScopedServices none(platform::Services{});
  account.LoadTitleData();
  EXPECT_EQ(platform.backend.Pending(), 0u);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no backend client")));
}

// --- The records -------------------------------------------------------------------------------

TEST(TitleDataRecords, MembersMatchWithoutLetterCaseAndOthersAreIgnored) {
  // The empty object is kept as a second entry with zeros and not skipped, so positions in the
  // array match the text.
  const Root root = Root::FromJson(R"({"LEVEL_BLOCK": [{"Level": 3, "DIAMONDS": 9, "extra": "x"}, {}], "other": 1})");
  ASSERT_TRUE(root.level_block.has_value());
  ASSERT_EQ(root.level_block->size(), 2u);
  EXPECT_EQ(root.level_block->at(0).level, 3);
  EXPECT_EQ(root.level_block->at(0).diamonds, 9);
  EXPECT_EQ(root.level_block->at(1).level, 0) << "a missing number reads as 0";

  const auto blockers = PlayfabTierBlockers::FromJson(R"({"TIER1BLOCKER": [{"leveltoblock": 4, "Diamonds": 8}]})");
  EXPECT_THAT(*blockers.tier1Blocker, ElementsAre(PlayfabBlocker(4, 8)));
  EXPECT_FALSE(blockers.tier2Blocker.has_value()) << "a missing array stays unset";

  // The country's value may be a number too, as only the key is used. Absent and empty stay
  // distinct: Tier2 is unset, Tier3 is a set but empty map.
  const auto tiers = PlayfabTiers::FromJson(R"({"tier1": {"US": 1}, "Tier3": {}})");
  EXPECT_EQ(tiers.Tier1->count("US"), 1u);
  EXPECT_FALSE(tiers.Tier2.has_value());
  EXPECT_TRUE(tiers.Tier3->empty());

  EXPECT_FALSE(Root::FromJson("{}").level_block.has_value());
}

TEST(TitleDataRecords, WrongShapesAreRejected) {
  // In turn: no text, an array at the top, a cut-off object, an object where an array belongs, a
  // number where an entry belongs, then a level given as text, as a fraction and as a number too
  // large for a 32-bit int. Numbers are refused, never rounded or cut, and each case throws the
  // same exception type.
  for (const char* text :
       {"", "[]", "{", R"({"level_block": {}})", R"({"level_block": [1]})", R"({"level_block": [{"level": "3"}]})",
        R"({"level_block": [{"level": 2.5}]})", R"({"level_block": [{"level": 99999999999}]})"}) {
    EXPECT_THROW(Root::FromJson(text), TitleDataFormatError) << text;
  }
  EXPECT_THROW(PlayfabTiers::FromJson(R"({"Tier1": ["US"]})"), TitleDataFormatError);
}

TEST(TitleDataRecords, PlayerTierAndPickingByTier) {
  const PlayfabTiers tiers = PlayfabTiers::FromJson(kTiers);
  struct Case {
    const char* code;
    PlayerCountryTier tier;
  };
  // DE is in tiers 1 and 2 and resolves to the first. Country codes are compared with letter case,
  // unlike the member names of the records, so "us" finds nothing. An unknown or empty code gives
  // None.
  for (const Case& c :
       {Case{"US", PlayerCountryTier::Tier1}, Case{"DE", PlayerCountryTier::Tier1},
        Case{"BR", PlayerCountryTier::Tier2}, Case{"IN", PlayerCountryTier::Tier3}, Case{"FR", PlayerCountryTier::None},
        Case{"us", PlayerCountryTier::None}, Case{"", PlayerCountryTier::None}}) {
    EXPECT_EQ(CountryCodes::GetPlayerTier(tiers, c.code), c.tier) << c.code;
  }
  EXPECT_EQ(CountryCodes::GetPlayerTier(PlayfabTiers{}, "US"), PlayerCountryTier::None);

  const auto blockers = PlayfabTierBlockers::FromJson(kBlockers);
  EXPECT_EQ(blockers.GetBlockersByTier(PlayerCountryTier::Tier1)->at(0), PlayfabBlocker(30, 70));
  EXPECT_EQ(blockers.GetBlockersByTier(PlayerCountryTier::Tier2)->size(), 2u);
  EXPECT_EQ(blockers.GetBlockersByTier(PlayerCountryTier::Tier3)->at(0), PlayfabBlocker(20, 40));
  // None falls back to tier 3 for blockers, and for achievements below, so a player whose country
  // is unknown still gets both.
  EXPECT_EQ(blockers.GetBlockersByTier(PlayerCountryTier::None)->at(0), PlayfabBlocker(20, 40));
  // Without a MainManager the tier counts as None.
  EXPECT_EQ(blockers.GetBlockersByTier()->at(0), PlayfabBlocker(20, 40));
  const auto achievements = PlayfabTierAchievements::FromJson(kAchievements);
  EXPECT_EQ(achievements.GetAchievementByTier(PlayerCountryTier::None)->at(0).levelNeed, 10);
  EXPECT_EQ(achievements.GetAchievementByTier(PlayerCountryTier::Tier1)->at(0).levelNeed, 20);
}

// Blockers of the player's tier, against the star balance.
TEST_F(TitleDataTest, BlockedLevelsByTierAndStars) {
  struct Case {
    const char* name;
    const char* country;
    int level;
    int stars;
    bool locked;
    int required;  // diamondRequired afterwards (-1: left as it was)
  };
  // The required number is the gap to the first blocker that isn't met: 70 - 55 = 15 in tier 1. In
  // tier 2, 55 stars pass the 50 and leave 60 - 55 = 5, while 20 stars fail at 50 and leave 30. FR
  // has no tier, so tier 3 asks for 40 - 25 = 15.
  const Case cases[] = {
      {"tier 1, enough stars", "US", 30, 70, false, -1},
      {"tier 1, short of stars", "US", 30, 55, true, 15},
      {"a level no blocker names", "US", 31, 0, false, -1},
      {"tier 2, two blockers: the second holds", "BR", 25, 55, true, 5},
      {"tier 2, below both: the first holds", "BR", 25, 20, true, 30},
      {"no tier: the strictest, tier 3", "FR", 20, 25, true, 15},
  };
  for (const Case& c : cases) {
    main->playerCountryCode = c.country;
    // Answered anew for each case, because the country only takes effect when the tiers are
    // handled.
    Answer(FullAnswer());
    Account().CurrencyData["DM"] = c.stars;
    // A marker that no real gap can equal; it shows that an unlocked level doesn't touch the
    // field.
    main->diamondRequired = -1;
    EXPECT_EQ(main->IsLevelLocked(c.level), c.locked) << c.name;
    EXPECT_EQ(main->diamondRequired, c.required) << c.name;
  }
  // The last case left 25 stars against tier 3's 40, so level 20 would still be locked. Removing
  // the blockers is what opens it.
  main->currentBlockers.reset();
  EXPECT_FALSE(main->IsLevelLocked(20)) << "no blockers came";
}

TEST_F(TitleDataTest, TheStageGate) {
  struct Case {
    int stage;
    int stars;
    bool canPlay;
  };
  // The gate applies at stage 500 and its star limit is inclusive: 499999 is refused, 500000
  // passes. One stage earlier, no stars are needed.
  for (const Case& c : {Case{500, 499999, false}, Case{500, 500000, true}, Case{499, 0, true}}) {
    Account().currentStage = c.stage;
    Account().CurrencyData["DM"] = c.stars;
    EXPECT_EQ(MainManager::CanPlay(), c.canPlay) << c.stage << " " << c.stars;
  }
}

}  // namespace
}  // namespace exitrow
