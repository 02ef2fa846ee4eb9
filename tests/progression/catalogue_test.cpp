/*
 * Checks two halves of the level catalogue: what a game built from a list of modes offers, and how
 * GameModeContent::Load makes such a list from text. The CatalogueTest and PageTest cases put
 * balances or saved records in place first, call BuildGame, then read numbering, star totals and
 * pages from game. Selecting a mode steers the page calls, which count pages from 0 while stages
 * count from 1. The GameModeContent tests need no game: they fill an in-memory resource set with
 * modes.json and tab-separated level files, then compare the loaded modes and the logged errors.
 */
#include <gtest/gtest.h>

#include "platform/headless/memory_text_resources.h"
#include "progression/game_mode_content.h"
#include "progression_fixture.h"

namespace exitrow::testing {
namespace {

using CatalogueTest = ProgressionTest;

// Reduces a page to its stage numbers in page order, so it can be compared with a plain list. Each
// pointer is dereferenced, so a page must not hold null.
std::vector<int> Stages(const std::vector<Level*>& levels) {
  std::vector<int> stages;
  for (const Level* level : levels) stages.push_back(level->levelStage);
  return stages;
}

// Both ends are included: Range(31, 40) gives ten values. A first above last gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

TEST_F(CatalogueTest, NumbersLevelsWithinAndAcrossModes) {
  // An empty mode in the middle shifts nobody's shown number.
  BuildGame({Mode("Easy", 40), Mode("Empty", 0), Mode("Hard", 60)});

  ASSERT_EQ(game->AllLevels.size(), 3U);
  const std::vector<Level>& hard = game->GetLevelGameMode(2);
  ASSERT_EQ(hard.size(), 60U);
  for (size_t i = 0; i < hard.size(); ++i) {
    EXPECT_EQ(hard[i].levelStage, static_cast<int>(i) + 1);
    // The shown number runs on across modes: 40 levels of Easy and 0 of Empty come before, so the
    // first Hard level shows 41 and the last shows 100, while levelStage restarts at 1.
    EXPECT_EQ(hard[i].levelShowStage, 41 + static_cast<int>(i));
    EXPECT_EQ(hard[i].gameMode, 2);
  }
  EXPECT_EQ(game->GetLevelGameMode(0).back().levelShowStage, 40);
  EXPECT_TRUE(game->GetLevelGameMode(1).empty());
  // Three stars for each level: (40 + 0 + 60) * 3 = 300.
  EXPECT_EQ(game->totalStarAllMode, 300);
  EXPECT_EQ(game->TotalStarInAllMode(), "0/300");

  // The texts are copied in, and nothing is parsed yet.
  EXPECT_EQ(hard[0].data, LevelText());
  EXPECT_EQ(hard[0].hintData, HintText(1));
  EXPECT_TRUE(hard[0].levelData.blockInfors.empty());
  EXPECT_TRUE(hard[0].hintContainer.hints.empty());

  // An empty mode can be selected; it has no pages, and asking for page 0 gives an empty list.
  game->SelectedGameMode(1);
  EXPECT_EQ(game->GetTotalPageMode(), 0);
  EXPECT_TRUE(game->GetListLevelPage(0).empty());
}

TEST_F(CatalogueTest, EveryModeTakesTheBackendBalances) {
  Account().CurrencyData = {{"LV", 12}, {"DM", 12}};
  BuildGame({Mode("A", 5), Mode("B", 40), Mode("C", 1)});

  // Every mode reports the full balance, so the total is 3 * 12 = 36. Mode C has a single level
  // and still reports 12: the balance is not capped by the size of the mode.
  EXPECT_EQ(game->totalStarEarnAllMode, 36);
  EXPECT_EQ(game->TotalStarEarnAllMode(), "36");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(game->gameModeInfors[k].totalStarInMode, 12);
    EXPECT_EQ(game->GetLevelCompleteMode(k), 12);
  }
  EXPECT_EQ(log.Count("Earned Stars 12"), 3U);
}

TEST_F(CatalogueTest, TestModeForcesTheStarTotal) {
  Account().CurrencyData = {{"LV", 1}, {"DM", 12}};
  BuildGame({Mode("A", 5), Mode("B", 5)}, /*testMode=*/true);
  // The forced total replaces the balance of 12 and may exceed what the modes hold, here 10 levels
  // or 30 stars.
  EXPECT_EQ(game->GetTotalStarEarnAllMode(), 1000);
}

TEST_F(CatalogueTest, StarsOfAModeAreTheBalanceOverThreePerLevel) {
  Account().CurrencyData = {{"LV", 1}, {"DM", 7}};
  BuildGame({Mode("A", 45)});
  // 45 levels at three stars each make 135; the 7 is the "DM" balance, not a sum over saved
  // levels.
  EXPECT_EQ(game->TotalStarInGameMode(0), "7/135");
}

TEST_F(CatalogueTest, SelectingAModeSelectsItsLevels) {
  ExpectErrorLog("there is no game mode 2 to select");
  BuildGame({Mode("A", 3), Mode("B", 4)});
  // Building selects no mode, so the pointer stays null until SelectedGameMode is called, and the
  // page count must cope with that.
  EXPECT_EQ(game->CurrentGameMode, nullptr);
  EXPECT_EQ(game->GetTotalPageMode(), 0);

  game->SelectedGameMode(1);
  EXPECT_EQ(game->CurrentGameMode, &game->gameModeInfors[1]);
  EXPECT_EQ(game->levelGameMode, 1);
  // Compared by address: the selection points into AllLevels and holds no copy, so replacing or
  // resizing that vector would leave it dangling.
  EXPECT_EQ(game->CurrentLevelsInGameMode, &game->AllLevels[1]);

  // A position that names no mode changes nothing.
  game->SelectedGameMode(2);
  EXPECT_EQ(game->levelGameMode, 1);
}

struct PageCase {
  int levels;
  int page;
  std::vector<int> stages;
};

class PageTest : public ProgressionTest, public ::testing::WithParamInterface<PageCase> {};

// Page p starts at stage 15 * p + 1 and is cut at the end of the mode: page 2 of 40 levels would
// run from 31 to 45 and stops at 40.
TEST_P(PageTest, HoldsFifteenLevelsAPage) {
  BuildGame({Mode("A", GetParam().levels)});
  game->SelectedGameMode(0);
  EXPECT_EQ(Stages(game->GetListLevelPage(GetParam().page)), GetParam().stages);
}

// The edges: a partly filled last page, a page past the end, a sixteenth level alone on its page,
// an exactly full page with nothing after it, a negative page and an empty mode. Pages out of
// range give an empty list, not an error.
INSTANTIATE_TEST_SUITE_P(Pages, PageTest,
                         ::testing::Values(PageCase{40, 0, Range(1, 15)}, PageCase{40, 2, Range(31, 40)},
                                           PageCase{40, 3, {}}, PageCase{16, 1, {16}}, PageCase{15, 1, {}},
                                           PageCase{15, -1, {}}, PageCase{0, 0, {}}));

TEST_F(CatalogueTest, PageCountRoundsUp) {
  const std::vector<std::pair<int, int>> cases = {{0, 0},  {1, 1},  {15, 1}, {16, 2}, {30, 2},
                                                  {31, 3}, {32, 3}, {45, 3}, {46, 4}};
  std::vector<GameModeInfor> modes;
  for (const auto& [levels, pages] : cases) modes.push_back(Mode("M", levels));
  BuildGame(std::move(modes));
  // Each case became the mode at the same position, so k indexes both lists and one build serves
  // all sizes.
  for (size_t k = 0; k < cases.size(); ++k) {
    game->SelectedGameMode(static_cast<int>(k));
    EXPECT_EQ(game->GetTotalPageMode(), cases[k].second) << cases[k].first << " levels";
  }
}

TEST_F(CatalogueTest, MissingHintTextsLeaveLevelsWithoutHints) {
  ExpectErrorLog("has 3 level texts but only 1 hint texts");
  GameModeInfor mode = Mode("A", 3);
  mode.hintsData.resize(1);
  BuildGame({mode});
  EXPECT_EQ(game->GetLevelGameMode(0)[2].hintData, "");
  // One message covers the whole mode, although two of its levels lack a hint.
  EXPECT_EQ(log.Count("GameManager: mode \"A\" has 3 level texts but only 1 hint texts; the levels without one "
                      "have no hints."),
            1U);
}

TEST_F(CatalogueTest, LoadsTheLocallySavedRecord) {
  platform.store.SetString("DataInGame", R"({"goldInGame":7})");
  BuildGame({Mode("A", 1)});
  EXPECT_EQ(game->DataInGame().goldInGame, 7);
  // The record exists but has no "sound", so it reads 0; the default of 1 applies when there is no
  // usable record at all.
  EXPECT_EQ(game->DataInGame().sound, 0);
}

// --- The shipped content.

TEST(GameModeContent, ReadsModesAndTheirLevelFiles) {
  platform::headless::MemoryTextResources texts;
  texts.Add("modes.json", R"({"modes":[
      {"idGameMode":0,"nameGameMode":"Easy","starRequest":0,"levels":"levels/easy.tsv","minMoves":1},
      {"idGameMode":1,"nameGameMode":"Hard","starRequest":30,"levels":"levels/hard.tsv",
       "bannerGameMode":"banner_hard"}]})");
  // The line endings differ on purpose: CRLF, LF, and none at the end of hard.tsv. The carriage
  // return must not end up in H1, and the final newline must not add a third level.
  texts.Add("levels/easy.tsv", "L1\tH1\r\nL2\tH2\n");
  texts.Add("levels/hard.tsv", "L3\tH3");

  const std::vector<GameModeInfor> modes = GameModeContent::Load(texts);
  ASSERT_EQ(modes.size(), 2U);
  EXPECT_EQ(modes[0].nameGameMode, "Easy");
  EXPECT_EQ(modes[0].starRequest, 0);
  EXPECT_EQ(modes[0].datas, (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(modes[0].hintsData, (std::vector<std::string>{"H1", "H2"}));
  EXPECT_EQ(modes[1].idGameMode, 1);
  EXPECT_EQ(modes[1].starRequest, 30);
  EXPECT_EQ(modes[1].bannerGameMode, "banner_hard");
  EXPECT_EQ(modes[1].datas, (std::vector<std::string>{"L3"}));
}

TEST(GameModeContent, ContentErrorsAreLoggedAndTheRestLoads) {
  eng::LogCapture log;
  platform::headless::MemoryTextResources texts;
  texts.Add("modes.json", R"({"modes":[
      {"nameGameMode":"Lost","levels":"levels/lost.tsv"},
      {"levels":"levels/a.tsv"},
      {"idGameMode":2,"nameGameMode":"Kept","levels":"levels/a.tsv"}]})");
  texts.Add("levels/a.tsv", "L1\tH1\nbroken line\nL3\tH3\n");

  const std::vector<GameModeInfor> modes = GameModeContent::Load(texts);
  ASSERT_EQ(modes.size(), 1U);
  // The mode takes its position as its id; the broken line keeps its place, empty.
  EXPECT_EQ(modes[0].idGameMode, 0);
  // Dropping the broken line would move L3 to stage 2 and shift every later level, so an empty
  // text and an empty hint hold its place.
  EXPECT_EQ(modes[0].datas, (std::vector<std::string>{"L1", "", "L3"}));
  EXPECT_EQ(modes[0].hintsData, (std::vector<std::string>{"H1", "", "H3"}));
  EXPECT_TRUE(
      log.Contains("Game modes: the levels file levels/lost.tsv of mode \"Lost\" is missing; the mode is "
                   "left out."));
  EXPECT_TRUE(
      log.Contains("Game modes: entry 1 of modes.json lacks \"nameGameMode\" or \"levels\"; the mode is "
                   "left out."));
  EXPECT_TRUE(
      log.Contains("Game modes: levels/a.tsv has 1 line(s) without a tab between level and hint; those "
                   "levels are refused when played."));
}

TEST(GameModeContent, NoUsableModeListGivesNoModes) {
  eng::LogCapture log;
  platform::headless::MemoryTextResources texts;
  EXPECT_TRUE(GameModeContent::Load(texts).empty());
  EXPECT_TRUE(log.Contains("Game modes: modes.json is missing; there are no levels to play."));
  // Text that does not parse ends in the same message as a list without the array, and the result
  // is again empty.
  texts.Add("modes.json", "[1, 2");
  EXPECT_TRUE(GameModeContent::Load(texts).empty());
  EXPECT_TRUE(log.Contains("Game modes: modes.json has no \"modes\" array; there are no levels to play."));
}

}  // namespace
}  // namespace exitrow::testing
