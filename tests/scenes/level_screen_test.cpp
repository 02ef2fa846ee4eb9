/*
 * Plays through the level list and the pack list by taps, swipes and the back button, and checks
 * which levels and packs show as open, locked or finished. Each test ships its modes, starts the
 * game at a level counter and only then opens a list by its button, because progress and star
 * totals are set up before the list is shown. The shared fixture class finds the pager and the
 * page objects of the selected mode, so the checks follow whichever mode is open. Its central
 * check compares the pages around the current one with the level numbers they must hold, which
 * proves that a small set of page objects is refilled correctly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/pager.h"
#include "scenes/screens/level_screen.h"
#include "scenes/screens/pack_list_item.h"
#include "screens_fixture.h"
#include "ui/popups/popup_lock.h"
#include "ui/ui_ids.h"

namespace exitrow::testing {
namespace {

class LevelScreenTest : public ScreensTest {
 protected:
  // The cast to a reference throws if the screen under this id is of another type, so a wrong
  // registration fails here at once.
  LevelScreen& List() const { return dynamic_cast<LevelScreen&>(*Screens().Get(screen_ids::kLevels)); }
  // The mode's position indexes both the pagers and the page containers, so the two lists must
  // keep the same order; at() throws when the position is out of range.
  eng::Pager& Pager() const { return *List().pagers.at(static_cast<size_t>(List().currentPositionMode)); }
  std::vector<LevelPage*>& Pages() const {
    return List().levelPageContainers.at(static_cast<size_t>(List().currentPositionMode)).pages;
  }
  // The first level each page object shows, in the order the screen made them.
  std::vector<int> FirstLevels() const {
    // A page without levels is noted as 0, which no real level uses since stages count from 1.
    // Keeping the creation order lets two snapshots be compared index by index.
    std::vector<int> firsts;
    for (const LevelPage* page : Pages()) firsts.push_back(page->levels.empty() ? 0 : page->levels.front()->levelStage);
    return firsts;
  }
  // A finger drag across the list, `dx` screen units, then the snap to the page it leads to.
  void Swipe(float dx) {
    // The start point is taken once, so the finger's path does not depend on how the content moves
    // under it. A negative dx leads to the next page, a positive one to the page before.
    const eng::Vec2 from = CenterOf("LevelScroll" + std::to_string(List().currentPositionMode));
    engine.GetInput().HostPointerDown(from);
    StepFrame();
    for (int i = 1; i <= 8; ++i) {
      engine.GetInput().HostPointerMove({from.x + dx * static_cast<float>(i) / 8, from.y});
      StepFrame();
    }
    engine.GetInput().HostPointerUp({from.x + dx, from.y});
    StepFrame();
    // The page number is read only after the snap has ended, so callers see the page where the
    // list came to rest.
    EXPECT_TRUE(FramesUntil([this] { return !Pager().IsSnapping(); }));
  }
  // The page the pager shows holds the levels of that page, and every neighbour has its page too.
  void ExpectPagesAroundCurrent(int levelCount) {
    const int current = Pager().CurrentPage();
    for (int page = current - 1; page <= current + 1; ++page) {
      // The first and last page have a neighbour on one side only: at page 0, just pages 0 and 1
      // are checked.
      if (page < 0 || page >= Pager().PageCount()) continue;
      eng::GameObject* object = Pager().PageIn(page);
      // A failed assertion leaves this helper only; the calling test goes on with its next
      // statement.
      ASSERT_NE(object, nullptr) << "page " << page << " has no page object";
      const LevelPage* shown = object->GetComponent<LevelPage>();
      ASSERT_FALSE(shown->levels.empty());
      // Pages count from 0 and levels from 1: with 15 levels to a page, page 1 must begin with
      // level 16.
      EXPECT_EQ(shown->levels.front()->levelStage, page * LevelPage::kItemsPerPage + 1);
      // Only the last page may be short: with 100 levels, page 6 holds min(15, 100 - 90) = 10.
      EXPECT_EQ(static_cast<int>(shown->levels.size()),
                std::min(LevelPage::kItemsPerPage, levelCount - page * LevelPage::kItemsPerPage));
    }
  }
  size_t MiniaturePieces() const {
    // Adds up the pieces that the items hold, by shape, plus one for the main block where an item
    // has it. Equal totals before and after paging mean that the items did not pile up new pieces.
    size_t pieces = 0;
    for (const LevelListItem* item : engine.FindObjectsOfType<LevelListItem>(true)) {
      pieces += item->blockObjsWidth2.size() + item->blockObjsWidth3.size() + item->blockObjsHeight2.size() +
                item->blockObjsHeight3.size() + (item->blockSpecial != nullptr ? 1 : 0);
    }
    return pieces;
  }
};

// One opening of the list: the mode's level count, the player's level counter, the page label
// counted from 1, and the number of page objects, which is the page count but at most three.
struct OpeningCase {
  int levels;
  int counter;
  std::string pageText;
  size_t pageObjects;
};

class OpeningPageTest : public LevelScreenTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningPageTest, TheListOpensOnThePageOfTheCurrentLevel) {
  const OpeningCase& c = GetParam();
  ShipModes({c.levels});
  Start(c.counter);
  Tap("PlayButton");
  StepFrames(3);
  ASSERT_EQ(Current(), screen_ids::kLevels);
  EXPECT_EQ(TextOf("PageText"), c.pageText);
  EXPECT_EQ(Pages().size(), c.pageObjects) << "a mode needs no more page objects than it has pages";
  EXPECT_NE(LevelItemOf(std::min(c.counter, c.levels)), nullptr);
  ExpectPagesAroundCurrent(c.levels);
}

// Levels 15 and 16 lie on either side of a page border. For 400 levels at counter 200, 199 / 15
// gives page index 13, shown as 14, and 400 / 15 rounds up to 27 pages.
INSTANTIATE_TEST_SUITE_P(LevelScreen, OpeningPageTest,
                         ::testing::Values(OpeningCase{40, 1, "1/3", 3}, OpeningCase{40, 15, "1/3", 3},
                                           OpeningCase{40, 16, "2/3", 3}, OpeningCase{40, 40, "3/3", 3},
                                           OpeningCase{400, 200, "14/27", 3}, OpeningCase{10, 1, "1/1", 1},
                                           OpeningCase{20, 20, "2/2", 2}));

TEST_F(LevelScreenTest, SwipingThroughAModeRefillsOnePageAtMostPerChange) {
  constexpr int kLevels = 100;  // seven pages, the last one of ten levels
  ShipModes({kLevels});
  Start(1);
  Tap("PlayButton");
  StepFrames(3);
  ASSERT_EQ(Pages().size(), 3u);
  StepFrames(2);  // every item's miniature is built
  // The baseline has to wait for the miniatures, which are built some frames after the items;
  // taken earlier, it would be too low for the comparison at the end.
  const size_t warmPieces = MiniaturePieces();
  const auto swipeAndCheck = [&](float dx, int expectedPage) {
    const std::vector<int> before = FirstLevels();
    Swipe(dx);
    ASSERT_EQ(Pager().CurrentPage(), expectedPage);
    const std::vector<int> after = FirstLevels();
    int refilled = 0;
    // Index i is the same page object in both snapshots, so a changed first level means a refill.
    // Going from page 1 to page 2, the objects for pages 1 and 2 stay and the one for page 0 takes
    // page 3, starting at level 46.
    for (size_t i = 0; i < before.size(); ++i) refilled += before[i] != after[i] ? 1 : 0;
    EXPECT_LE(refilled, 1) << "page " << expectedPage;
    ExpectPagesAroundCurrent(kLevels);
    EXPECT_EQ(TextOf("PageText"), std::to_string(expectedPage + 1) + "/7");
  };
  for (int page = 1; page <= 6; ++page) swipeAndCheck(-300, page);
  swipeAndCheck(-300, 6);  // past the last page the list stays
  for (int page = 5; page >= 0; --page) swipeAndCheck(300, page);
  // Swiping back before the first page must leave the list on page 0, as it stays on page 6 at the
  // other end.
  swipeAndCheck(300, 0);
  // Gives the pages refilled last the same time to build their miniatures as the baseline had.
  StepFrames(2);
  EXPECT_EQ(MiniaturePieces(), warmPieces) << "the miniatures reuse their pieces";
  // The page buttons turn pages the same way.
  Tap("NextPageButton");
  EXPECT_TRUE(FramesUntil([this] { return !Pager().IsSnapping(); }));
  EXPECT_EQ(Pager().CurrentPage(), 1);
  ExpectPagesAroundCurrent(kLevels);
}

class ShortModeTest : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

// These modes have fewer pages than the three page objects a longer mode uses, so there is no
// spare object to move ahead of the swipe.
TEST_P(ShortModeTest, AModeOfOneOrTwoPagesSwipesWithoutLosingAPage) {
  const int levels = GetParam();
  ShipModes({levels});
  Start(1);
  Tap("PlayButton");
  StepFrames(3);
  const int last = Pager().PageCount() - 1;
  // The order pushes twice towards the end, twice towards the start and once forward again, so
  // both a one-page and a two-page mode are pulled past each end. The checks ask only for a page
  // in range with its neighbours in place.
  for (const float dx : {-300.0f, -300.0f, 300.0f, 300.0f, -300.0f}) {
    Swipe(dx);
    EXPECT_GE(Pager().CurrentPage(), 0);
    EXPECT_LE(Pager().CurrentPage(), last);
    ExpectPagesAroundCurrent(levels);
  }
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

// 7 and 15 levels fit on one page, the latter filling it exactly; 16 puts a single level on a
// second page and 30 fills both.
INSTANTIATE_TEST_SUITE_P(LevelScreen, ShortModeTest, ::testing::Values(7, 15, 16, 30));

TEST_F(LevelScreenTest, ItemsShowLockedCurrentAndCompletedLevelsWithTheirStarsAndBoards) {
  ShipModes({20});
  Start(3);
  std::vector<Level>& levels = game->GetLevelGameMode(0);
  // Index 0 is level 1. The stars are saved before the list opens, so the items are filled with
  // them.
  levels[0].SaveStar(3);
  levels[1].SaveStar(1);
  Tap("PlayButton");
  StepFrames(3);
  const auto item = [&](int stage) {
    eng::GameObject* object = LevelItemOf(stage);
    // An assertion that returns cannot be used in a lambda with a result, so a missing item is
    // reported here and handed back as null for the caller to stop on.
    EXPECT_NE(object, nullptr) << stage;
    return object != nullptr ? object->GetComponent<LevelListItem>() : nullptr;
  };
  const auto lit = [](const LevelListItem* i) {
    int n = 0;
    for (const eng::GameObject* star : i->starsLight) n += star->activeSelf() ? 1 : 0;
    return n;
  };
  struct Expected {
    int stage;
    bool completed, current, locked;
    int stars;
  };
  // With the counter at 3, the levels below it are completed, level 3 is current and level 4 is
  // locked.
  for (const Expected& e : {Expected{1, true, false, false, 3}, Expected{2, true, false, false, 1},
                            Expected{3, false, true, false, 0}, Expected{4, false, false, true, 0}}) {
    const LevelListItem* i = item(e.stage);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->completed, e.completed) << e.stage;
    EXPECT_EQ(i->current, e.current) << e.stage;
    EXPECT_EQ(i->locked, e.locked) << e.stage;
    EXPECT_EQ(i->lockedObj->activeSelf(), e.locked) << e.stage;
    EXPECT_EQ(i->highLightObj->activeSelf(), e.current) << e.stage;
    EXPECT_EQ(i->starObj->activeSelf(), e.completed) << e.stage;
    if (e.completed) {
      EXPECT_EQ(lit(i), e.stars) << e.stage;
    }
  }
  // The miniature comes a moment later: one piece per block of the level, on the level's cells.
  const LevelListItem* first = item(1);
  StepFrames(2);
  const std::vector<BlockInfor>& blocks = first->dataObject->levelData.blockInfors;
  // One entry of the level data gets no piece, and since pieces and entries are matched by index
  // below, it is the last one. Level texts such as kLevel1 end with an entry of zero width and
  // height: seven entries, six blocks.
  ASSERT_EQ(first->blockObjsInLevel.size(), blocks.size() - 1);
  for (size_t b = 0; b < first->blockObjsInLevel.size(); ++b) {
    BlockLevelShow* piece = first->blockObjsInLevel[b];
    EXPECT_TRUE(piece->gameObject()->activeInHierarchy());
    // The grid is stored by rows, so y picks the row first and x the cell within it.
    const auto* cell = first->gridContainers[static_cast<size_t>(blocks[b].y)]
                           .grids[static_cast<size_t>(blocks[b].x)]
                           ->GetComponent<eng::RectArea>();
    EXPECT_EQ(piece->GetRect()->anchoredPosition, cell->anchoredPosition) << "block " << b;
  }
  EXPECT_EQ(first->blockSpecial, first->blockObjsInLevel.front()) << "entry 0 is the main block";

  // A locked level does nothing; an open one starts.
  TapObject(*LevelItemOf(4));
  EXPECT_EQ(Current(), screen_ids::kLevels);
  // Level 2 is already completed, so this also shows that a finished level can be played again.
  TapObject(*LevelItemOf(2));
  EXPECT_EQ(Current(), screen_ids::kGame);
  // The level is read only once the board is laid out and takes input.
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
}

TEST_F(LevelScreenTest, ATapOnWhatTheListsFirstFrameShowsOpensTheLevel) {
  ShipModes({20});
  Start(1);
  Tap("PlayButton");
  // The frame that opened the list has drawn its cards fitted to the page (a third of its width; its
  // height may still change while the screen settles), and a tap where that frame showed level 1
  // opens it.
  ASSERT_NE(LevelItemOf(1), nullptr);
  // Measured straight after the tap, before any further frame, since the test is about what that
  // first frame shows.
  const auto shown = CanvasLayout::BoxOf(*LevelItemOf(1));
  ASSERT_TRUE(shown.has_value());
  StepFrames(3);
  EXPECT_FLOAT_EQ(CanvasLayout::BoxOf(*LevelItemOf(1))->width, shown->width);
  // Taps the remembered centre and not the item's present one, so the item must still cover the
  // place where it was first seen.
  TapScreen(shown->Center());
  EXPECT_EQ(Current(), screen_ids::kGame);
}

TEST_F(LevelScreenTest, ALevelHeldByTheTiersBlockerShowsTheMissingStarsInsteadOfStarting) {
  ShipModes({40});
  Start(30, /*stars=*/25);
  // Level 30 asks for 40 stars and the player has 25, hence the 15 missing in the message. The
  // counter is 30 too, so the level counter alone would not keep it shut.
  Main().currentBlockers = std::vector<PlayfabBlocker>{{30, 40}};
  Tap("PlayButton");
  StepFrames(3);
  TapObject(*LevelItemOf(30));
  EXPECT_EQ(Current(), screen_ids::kLevels);
  ASSERT_TRUE(Popups().IsShowing(popup_ids::kAlert));
  EXPECT_EQ(TextOf("MessageText"), "You need 15 stars to proceed further!");
  Back();
  EXPECT_FALSE(Popups().AnyShowing());
  // Level 29 lies below the blocked level and starts with the same 25 stars.
  TapObject(*LevelItemOf(29));
  EXPECT_EQ(Current(), screen_ids::kGame);
}

TEST_F(LevelScreenTest, OneLevelCounterMarksTheSamePositionCurrentInEveryMode) {
  ShipModes({20, 20});
  Start(5);
  Tap("PacksButton");
  StepFrames(3);
  for (PackListItem* card : engine.FindObjectsOfType<PackListItem>()) {
    // The counter is shared by the modes, so both cards read 5 of 20 although nothing was played
    // in either.
    EXPECT_EQ(card->levelText->text, "5/20") << "mode " << card->dataObject->idGameMode;
    if (card->dataObject->idGameMode == 1) TapObject(*card->gameObject());
  }
  ASSERT_EQ(Current(), screen_ids::kLevels);
  ASSERT_EQ(List().currentPositionMode, 1);
  EXPECT_TRUE(LevelItemOf(4)->GetComponent<LevelListItem>()->completed);
  EXPECT_TRUE(LevelItemOf(5)->GetComponent<LevelListItem>()->current);
  EXPECT_TRUE(LevelItemOf(6)->GetComponent<LevelListItem>()->locked);
}

// --- The pack list.

struct PackCase {
  // The player's star total, and for each mode, indexed by its id, whether its pack must be open.
  int stars;
  std::vector<bool> open;
};

class PackLockTest : public LevelScreenTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackLockTest, PacksOpenAtTheirStarRequirement) {
  const PackCase& c = GetParam();
  ShipModes({20, 20, 20}, {0, 30, 90});
  Start(1);
  game->totalStarEarnAllMode = c.stars;
  Tap("PacksButton");
  StepFrames(3);
  ASSERT_EQ(Current(), screen_ids::kPacks);
  std::vector<PackListItem*> cards = engine.FindObjectsOfType<PackListItem>();
  ASSERT_EQ(cards.size(), c.open.size());
  for (const PackListItem* card : cards) {
    // The expectation is looked up by the card's own mode id, so the test does not depend on the
    // order in which the cards are found.
    const size_t mode = static_cast<size_t>(card->dataObject->idGameMode);
    EXPECT_EQ(card->unlock, c.open[mode]) << "mode " << mode;
    EXPECT_EQ(card->locked->activeSelf(), !c.open[mode]) << "mode " << mode;
    EXPECT_EQ(card->showLevel->activeSelf(), c.open[mode]) << "mode " << mode;
  }
}

// The requirements are 0, 30 and 90, and reaching one exactly is enough: 29 stars leave the second
// pack locked and 30 open it.
INSTANTIATE_TEST_SUITE_P(LevelScreen, PackLockTest,
                         ::testing::Values(PackCase{0, {true, false, false}}, PackCase{29, {true, false, false}},
                                           PackCase{30, {true, true, false}}, PackCase{90, {true, true, true}}));

TEST_F(LevelScreenTest, ALockedPackShowsTheLockPopupAndAnOpenOneItsLevels) {
  ShipModes({20, 20, 20}, {0, 30, 90});
  Start(1);
  // 45 stars lie between the requirements, so mode 1 (30) is open and mode 2 (90) is locked.
  game->totalStarEarnAllMode = 45;
  Tap("PacksButton");
  StepFrames(3);
  const auto card = [&](int mode) {
    for (PackListItem* item : engine.FindObjectsOfType<PackListItem>()) {
      if (item->dataObject->idGameMode == mode) return item;
    }
    // The cast gives both returns the same type, which the lambda needs to deduce its result.
    return static_cast<PackListItem*>(nullptr);
  };
  ASSERT_NE(card(2), nullptr);
  EXPECT_EQ(card(2)->starRequestText->text, "90");
  TapObject(*card(2)->gameObject());
  ASSERT_TRUE(Popups().IsShowing(popup_ids::kLock));
  EXPECT_EQ(PopupLock::instance->starHaveText->text, "45");
  EXPECT_EQ(Current(), screen_ids::kPacks);
  // With the popup up, going back closes only the popup and leaves the pack list in place.
  Back();
  EXPECT_FALSE(Popups().AnyShowing());
  EXPECT_EQ(Current(), screen_ids::kPacks);

  TapObject(*card(1)->gameObject());
  ASSERT_EQ(Current(), screen_ids::kLevels);
  EXPECT_EQ(TextOf("LevelTitle"), "Mode1");
  EXPECT_EQ(List().currentPositionMode, 1);
  ASSERT_NE(LevelItemOf(1), nullptr);
  // Each mode has a level 1, so the item's mode is checked to show that the list belongs to the
  // tapped pack.
  EXPECT_EQ(LevelItemOf(1)->GetComponent<LevelListItem>()->dataObject->gameMode, 1);
  // Opened from a pack, the level list goes back to the pack list.
  Back();
  EXPECT_EQ(Current(), screen_ids::kPacks);
}

}  // namespace
}  // namespace exitrow::testing
