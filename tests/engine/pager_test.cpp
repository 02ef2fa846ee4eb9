// The pager: slots side by side, going to a page, swipes by pointer events that snap to one page
// and call back once, and page objects placed into slots.
#include <gtest/gtest.h>

#include <vector>

#include "engine/pager.h"
#include "engine/scroll_view.h"
#include "interface_fixture.h"

namespace {

class PagerTest : public InterfaceFixture {
 protected:
  // A full-width viewport, 1080 x 1200, its pager and `pages` slots.
  void Make(int pages) {
    eng::GameObject* viewport = Panel("Levels", canvas, {0, 0}, {540, 960}, {1080, 1200});
    viewport->GetComponent<eng::RectArea>()->clipsChildren = true;
    scroll = viewport->AddComponent<eng::ScrollView>();
    scroll->content = Element("Content", viewport, {0, 0}, {0, 0}, {}, {0, 0})->GetComponent<eng::RectArea>();
    pager = viewport->AddComponent<eng::Pager>();
    pager->scrollView = scroll;
    pager->BuildSlots(pages);
    pager->SetPageChangeCallback([this](int page) { changes.push_back(page); });
  }
  // A swipe across most of the screen: leftward (sign +1) goes to the next page.
  void Swipe(int sign, float distance = 500) {
    Drag({540 + sign * distance / 2, 960}, {540 - sign * distance / 2, 960}, 10);
    StepSeconds(0.5);
  }
  float ContentX() const { return scroll->content->anchoredPosition.x; }

  eng::ScrollView* scroll = nullptr;
  eng::Pager* pager = nullptr;
  std::vector<int> changes;
};

TEST_F(PagerTest, SlotsLieSideBySideOnePageWideEach) {
  Make(4);
  ASSERT_EQ(pager->PageCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const eng::Rect slot = RectOf(pager->Slot(i));
    EXPECT_FLOAT_EQ(slot.x, 1080.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(slot.width, 1080);
    EXPECT_FLOAT_EQ(slot.height, 1200);
    EXPECT_TRUE(pager->IsSlotEmpty(i));
  }
}

TEST_F(PagerTest, GoToPageIsImmediateClampedAndSilent) {
  Make(5);
  const std::vector<std::pair<int, int>> cases = {{2, 2}, {-1, 0}, {9, 4}, {4, 4}, {0, 0}};
  for (const auto& [asked, expected] : cases) {
    pager->GoToPage(asked);
    EXPECT_EQ(pager->CurrentPage(), expected) << asked;
    EXPECT_FLOAT_EQ(ContentX(), -1080.0f * static_cast<float>(expected)) << asked;
  }
  EXPECT_TRUE(changes.empty());
}

TEST_F(PagerTest, ASwipeMovesOnePageSnapsAndCallsBackOnce) {
  Make(6);
  pager->GoToPage(2);
  Swipe(+1);
  EXPECT_EQ(pager->CurrentPage(), 3);
  EXPECT_FLOAT_EQ(ContentX(), -3 * 1080.0f);
  EXPECT_FALSE(pager->IsSnapping());
  Swipe(-1);
  Swipe(-1);
  // A long drag still moves one page; a short slow one comes back.
  Swipe(+1, 1000);
  PressScreen({600, 960});
  StepFrame();
  for (int x = 590; x >= 500; x -= 10) {
    MoveScreen({static_cast<float>(x), 960});
    StepFrames(3);
  }
  ReleaseScreen({500, 960});
  StepSeconds(0.5);
  EXPECT_EQ(changes, (std::vector<int>{3, 2, 1, 2}));
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_FLOAT_EQ(ContentX(), -2 * 1080.0f);
}

TEST_F(PagerTest, SwipingPastTheEndsStaysAndCallsNothing) {
  Make(3);
  Swipe(-1);
  pager->GoToPage(2);
  Swipe(+1);
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_TRUE(changes.empty());
}

TEST_F(PagerTest, APlacedPageFillsItsSlotAndMovesWhenPlacedAgain) {
  Make(4);
  eng::GameObject* page = Element("Page A", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
  pager->Place(page, 2);
  EXPECT_EQ(pager->PageIn(2), page);
  const eng::Rect placed = RectOf(page);
  EXPECT_FLOAT_EQ(placed.x, 2 * 1080.0f);
  EXPECT_FLOAT_EQ(placed.width, 1080);
  pager->Place(page, 0);
  EXPECT_TRUE(pager->IsSlotEmpty(2));
  EXPECT_EQ(pager->PageIn(0), page);
  pager->Place(page, 7);  // no such slot: stays
  EXPECT_EQ(pager->PageIn(0), page);
}

}  // namespace
