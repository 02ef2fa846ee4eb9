// The recycling vertical list: only the items in sight have views, bound to the right data as the
// list scrolls, with the item calls in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/recycling_list.h"
#include "engine/text.h"
#include "interface_fixture.h"

namespace {

struct Pack {
  std::string name;
};

std::vector<std::string> journal;

class PackCard : public eng::RecyclingListItem<Pack> {
 public:
  eng::Text* label = nullptr;
  void Initialize(Pack& pack) override { journal.push_back("init " + pack.name); }
  void Setup(Pack& pack, bool isExpanded) override {
    label->text = pack.name;
    journal.push_back("setup " + pack.name + (isExpanded ? " expanded" : ""));
  }
  void Removed() override { journal.push_back("removed " + label->text); }
};

class RecyclingListTest : public InterfaceFixture {
 protected:
  RecyclingListTest() {
    journal.clear();
    // A 1000 x 500 viewport over cards 200 high with 50 between them: 2 or 3 cards in sight.
    eng::GameObject* viewport = Panel("List", canvas, {0, 0}, {540, 960}, {1000, 500});
    viewport->GetComponent<eng::RectArea>()->clipsChildren = true;
    scroll = viewport->AddComponent<eng::ScrollView>();
    scroll->inertia = false;
    eng::GameObject* contentObject = Create("Content", viewport);
    content = contentObject->AddComponent<eng::RectArea>();
    content->Stretch();
    scroll->content = content;
    for (int i = 0; i < 20; ++i) packs.push_back({"pack " + std::to_string(i)});
  }

  static eng::GameObject* Card(eng::Engine& e) {
    eng::GameObject* o = e.CreateObject("Card");
    auto* area = o->AddComponent<eng::RectArea>();
    area->Place({0.5f, 1}, {0.5f, 0.5f}, {}, {900, 200});
    o->AddComponent<eng::Image>();
    o->AddComponent<PackCard>()->label = o->AddComponent<eng::Text>();
    return o;
  }
  void Make() {
    list = std::make_unique<eng::RecyclingList<Pack>>(packs, &Card, content, scroll, 0.5f);
    list->spacing = 50;
  }
  // The names shown by the views in sight, top first.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < packs.size(); ++i) {
      if (eng::GameObject* view = list->ViewFor(i)) names.push_back(view->GetComponent<eng::Text>()->text);
    }
    return names;
  }
  void ScrollTo(float offset) { scroll->SetContentPosition({0, offset}); }

  std::vector<Pack> packs;
  eng::ScrollView* scroll = nullptr;
  eng::RectArea* content = nullptr;
  std::unique_ptr<eng::RecyclingList<Pack>> list;
};

TEST_F(RecyclingListTest, BuildBindsTheCardsInSightAndSizesTheContent) {
  Make();
  list->Build();
  EXPECT_FLOAT_EQ(content->height(), 20 * 200 + 19 * 50);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"pack 0", "pack 1"}));
  // The second card sits one item and one gap below the first.
  EXPECT_FLOAT_EQ(RectOf(list->ViewFor(0)).yMax() - RectOf(list->ViewFor(1)).yMax(), 250);
  EXPECT_FLOAT_EQ(RectOf(list->ViewFor(0)).yMax(), RectOf(scroll->gameObject()).yMax());
  EXPECT_EQ(journal, (std::vector<std::string>{"init pack 0", "setup pack 0", "init pack 1", "setup pack 1"}));
}

TEST_F(RecyclingListTest, ScrollingRebindsViewsToTheDataComingIntoSight) {
  Make();
  list->Build();
  ScrollTo(260);  // pack 1 (250 .. 450) to pack 2 (500 .. 700) in sight (260 .. 760)
  EXPECT_EQ(Shown(), (std::vector<std::string>{"pack 1", "pack 2", "pack 3"}));
  ScrollTo(5000);  // past the end: stops there, with the last two in sight
  EXPECT_EQ(Shown(), (std::vector<std::string>{"pack 18", "pack 19"}));
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 20 * 200 + 19 * 50 - 500);
  // Views are reused: no more than can be in sight at once were ever made.
  EXPECT_LE(list->CreatedViews(), 3u);
  journal.clear();
  ScrollTo(0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"pack 0", "pack 1"}));
  EXPECT_EQ(journal.size(), 4u);  // two removed, two set up; no new views
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "setup pack 0"), 1);
}

TEST_F(RecyclingListTest, ADragByThePointerScrollsTheList) {
  Make();
  list->Build();
  Drag({540, 800}, {540, 1300}, 10);  // up by 500
  EXPECT_EQ(Shown(), (std::vector<std::string>{"pack 2", "pack 3"}));
}

TEST_F(RecyclingListTest, RefreshSetsUpTheCardsInSightAgainAndFollowsTheDataCount) {
  Make();
  list->Build();
  ScrollTo(5000);
  packs.resize(3);
  packs[1].name = "renamed";
  journal.clear();
  list->Refresh();
  // The list is shorter now: the scroll comes back to the new end (200 .. 700).
  EXPECT_EQ(Shown(), (std::vector<std::string>{"renamed", "pack 2"}));
  EXPECT_FLOAT_EQ(content->height(), 3 * 200 + 2 * 50);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "removed pack 19"), 1);
  packs.clear();
  list->Refresh();
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
