// Swiping a pager through many pages with three recycled page objects, and scrolling a recycling
// list, allocate nothing once the pools are warm.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/pager.h"
#include "engine/recycling_list.h"
#include "engine/scroll_view.h"
#include "engine/text.h"
#include "interface_fixture.h"
#include "testing/allocation_counter.h"

namespace {

class InterfaceAllocations : public InterfaceFixture {
 protected:
  // Builds a clipped viewport 1080 wide and 1200 high, centred on the screen. It spans y 360 to
  // 1560, so the drags in both tests start and end inside it.
  eng::ScrollView* MakeScroll(const char* name) {
    eng::GameObject* viewport = Panel(name, canvas, {0, 0}, {540, 960}, {1080, 1200});
    viewport->GetComponent<eng::RectArea>()->clipsChildren = true;
    auto* scroll = viewport->AddComponent<eng::ScrollView>();
    eng::GameObject* content = Create("Content", viewport);
    scroll->content = content->AddComponent<eng::RectArea>();
    scroll->content->Stretch();
    return scroll;
  }
  // Sign +1 drags left from x 790 to 290, towards the next page, and -1 drags back. The wait gives
  // the snap time to finish before another swipe begins.
  void Swipe(float sign) {
    Drag({540 + sign * 250, 960}, {540 - sign * 250, 960}, 8);
    StepSeconds(0.4);
  }
};

TEST_F(InterfaceAllocations, PagingThroughTwentySevenPagesWithThreePageObjects) {
  eng::ScrollView* scroll = MakeScroll("Levels");
  auto* pager = scroll->gameObject()->AddComponent<eng::Pager>();
  pager->scrollView = scroll;
  pager->BuildSlots(27);
  // Three pages of fifteen labelled items, placed on pages 0, 2, 1 and moved as the level screen does.
  std::array<eng::GameObject*, 3> pages{};
  for (size_t p = 0; p < pages.size(); ++p) {
    pages[p] = Element("Page", canvas, {}, {}, {}, {10, 10});
    for (int i = 0; i < 15; ++i) Element("Item", pages[p], {}, {}, {}, {100, 100})->AddComponent<eng::Text>();
  }
  int refills = 0;
  const auto show = [&](eng::GameObject* page, int index) {
    ++refills;
    for (eng::GameObject* item : page->Children()) item->GetComponent<eng::Text>()->text = index % 2 ? "odd" : "even";
    pager->Place(page, index);
  };
  show(pages[0], 0);
  show(pages[1], 2);
  show(pages[2], 1);
  // Keeps both neighbours of the current page filled by moving the page object two slots behind.
  // Arriving at 2 with pages on 0, 1 and 2, slot 3 is empty, so the page from slot 0 is refilled
  // and placed there. The end pages return early because they lack one neighbour.
  pager->SetPageChangeCallback([&](int cur) {
    if (cur == 0 || cur == pager->PageCount() - 1) return;
    if (pager->IsSlotEmpty(cur - 1)) {
      show(pager->PageIn(cur + 2), cur - 1);
    } else if (pager->IsSlotEmpty(cur + 1)) {
      show(pager->PageIn(cur - 2), cur + 1);
    }
  });
  // Warm: one swipe each way.
  Swipe(+1);
  Swipe(-1);
  refills = 0;
  // Counting starts after the setup and the warm-up, so what they allocate is left out.
  const AllocationCounter allocations;
  // 26 swipes lead from page 0 to the last page, 26, and ten back lead to 16.
  for (int i = 0; i < 26; ++i) Swipe(+1);
  for (int i = 0; i < 10; ++i) Swipe(-1);
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(pager->CurrentPage(), 16);
  // One refill per page change, except onto the ends and the first step back from them
  // (pages 2 .. 25 going up, 24 .. 16 going down).
  EXPECT_EQ(refills, 24 + 9);
}

struct Row {
  int value;
};

class RowItem : public eng::RecyclingListItem<Row> {
 public:
  // No row holds -1, so a card that was never set up cannot pass for a filled one.
  int shown = -1;
  void Setup(Row& row, bool /*isExpanded*/) override { shown = row.value; }
};

TEST_F(InterfaceAllocations, ScrollingAWarmRecyclingList) {
  eng::ScrollView* scroll = MakeScroll("Packs");
  // Without inertia the offset depends on the drags alone, with no glide added after a release.
  scroll->inertia = false;
  std::vector<Row> rows(200);
  for (int i = 0; i < 200; ++i) rows[static_cast<size_t>(i)].value = i;
  const eng::Template card = [](eng::Engine& e) {
    eng::GameObject* o = e.CreateObject("Card");
    o->AddComponent<eng::RectArea>()->Place({0.5f, 1}, {0.5f, 0.5f}, {}, {1000, 150});
    o->AddComponent<RowItem>();
    return o;
  };
  eng::RecyclingList<Row> list(rows, card, scroll->content, scroll);
  list.Build();
  // The warm-up goes 900 px down the list and back again, so that cards have been recycled in both
  // directions before counting.
  Drag({540, 500}, {540, 1400}, 10);
  Drag({540, 1400}, {540, 500}, 10);
  const AllocationCounter allocations;
  // Ten drags of 900 px make 9000 px, or 60 cards of 150 px, so the card for row 60 is looked up
  // below.
  for (int i = 0; i < 10; ++i) Drag({540, 500}, {540, 1400}, 10);
  EXPECT_EQ(allocations.Count(), 0);
  const float first = scroll->ScrollOffset().y / 150;
  EXPECT_EQ(list.ViewFor(static_cast<size_t>(first))->GetComponent<RowItem>()->shown, static_cast<int>(first));
}

}  // namespace
