// Rect areas (anchors, pivot, corner offsets, current size) and the row, column and grid layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout.h"
#include "interface_fixture.h"

namespace {

// Each side is a non-fatal check, so one wrong rectangle reports all its wrong sides at once.
// `what` tells the table-driven tests which case failed.
void ExpectRect(const eng::Rect& actual, const eng::Rect& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
  EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

class RectAreas : public InterfaceFixture {};

// Inputs are canvas units and `expected` is screen pixels with y growing upward; the two can be
// compared directly because the fixture's canvas has the size of the screen.
struct AreaCase {
  const char* name;
  eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  eng::Rect expected;  // inside a 400 x 200 parent at (100, 50) of the screen
};

TEST_F(RectAreas, PlaceByAnchorsPivotAndOffsets) {
  // The anchors pick a point or span of the parent, sizeDelta adds to that span, and the pivot is
  // the point of the element put at the anchored position. First case: the parent's centre is
  // (300, 150), so a 100 x 40 element centred there starts at (250, 130). Third case: the full
  // span of 400 x 200 plus (-20, -10) leaves 380 x 190, inset by 10 and 5.
  const std::vector<AreaCase> cases = {
      {"own size, centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
      {"own size, top-left pivot at the top-left", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {50, 20}, {110, 225, 50, 20}},
      {"stretched, inset by the size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
      {"stretched across, own height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {100, 58, 400, 30}},
      {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 50, 200, 200}},
  };
  eng::GameObject* parent = Element("Parent", canvas, {0, 0}, {0, 0}, {100, 50}, {400, 200});
  for (const AreaCase& c : cases) {
    eng::GameObject* o = Create(c.name, parent);
    auto* area = o->AddComponent<eng::RectArea>();
    area->anchorMin = c.anchorMin;
    area->anchorMax = c.anchorMax;
    area->pivot = c.pivot;
    area->anchoredPosition = c.anchoredPosition;
    area->sizeDelta = c.sizeDelta;
    ExpectRect(RectOf(o), c.expected, c.name);
    EXPECT_FLOAT_EQ(area->width(), c.expected.width) << c.name;
    EXPECT_FLOAT_EQ(area->height(), c.expected.height) << c.name;
    // The corner offsets are the same rectangle written the other way.
    auto* copy = Create(std::string(c.name) + " by offsets", parent)->AddComponent<eng::RectArea>();
    // Equal offsets describe an equal rectangle only between equal anchors, so the copy takes over
    // the anchors and pivot before the offsets.
    copy->anchorMin = c.anchorMin;
    copy->anchorMax = c.anchorMax;
    copy->pivot = c.pivot;
    copy->SetOffsetMin(area->offsetMin());
    copy->SetOffsetMax(area->offsetMax());
    ExpectRect(RectOf(copy->gameObject()), c.expected, std::string(c.name) + " by offsets");
  }
}

TEST_F(RectAreas, TheCanvasCoversTheScreenAndScalesUniformly) {
  eng::GameObject* bar = Element("Bar", canvas, {0.5f, 1}, {0.5f, 1}, {0, -20}, {540, 100});
  eng::GameObject* child = Create("Label", bar);  // no rect area: the parent's rectangle
  // A screen taller than the reference: the width decides the scale, the top bar follows the top.
  engine.SetScreenSize(540, 1200);
  // The width ratio is 540 / 1080 = 0.5 and the height ratio 1200 / 1920 = 0.625; the scale is
  // 0.5. The bar's top is then 20 * 0.5 = 10 pixels below 1200, at 1190, and its 270 pixels of
  // width are centred from x 135.
  ExpectRect(RectOf(canvas), {0, 0, 540, 1200}, "canvas");
  ExpectRect(RectOf(bar), {135, 1190 - 50, 270, 50}, "bar");
  ExpectRect(RectOf(child), RectOf(bar), "label");
  EXPECT_FLOAT_EQ(eng::CanvasScaleOf(*bar), 0.5f);
  // The area's own height stays in canvas units: 100 here, although 50 pixels are drawn.
  EXPECT_FLOAT_EQ(bar->GetComponent<eng::RectArea>()->height(), 100);
  // An object created outside the canvas has no screen rectangle at all, which differs from an
  // empty one.
  EXPECT_FALSE(eng::ScreenRectOf(*Create("Board")).has_value());
}

// What is drawn and hit grows and shrinks with the objects' scales, about each pivot, children with
// their parents (a star that pops in, a pressed or pulsing button).
TEST_F(RectAreas, TheDrawnRectangleFollowsTheScalesAboutThePivots) {
  eng::GameObject* star = Element("Star", canvas, {0, 0}, {0.5f, 0.5f}, {500, 500}, {100, 100});
  eng::GameObject* point = Element("Point", star, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  eng::GameObject* corner = Element("Corner", canvas, {0, 0}, {0, 0}, {100, 100}, {200, 40});
  // Collects the nodes afresh on each call, so a scale changed between two calls is seen.
  const auto drawn = [&](const eng::GameObject* o) {
    std::vector<eng::InterfaceNode> nodes;
    eng::CollectInterface(engine, 1080, 1920, nodes);
    for (const eng::InterfaceNode& n : nodes) {
      if (n.object == o) return n;
    }
    return eng::InterfaceNode{};
  };
  const auto expect = [](const eng::InterfaceNode& n, eng::Rect r, float scale) {
    EXPECT_FLOAT_EQ(n.screenRect.x, r.x);
    EXPECT_FLOAT_EQ(n.screenRect.y, r.y);
    EXPECT_FLOAT_EQ(n.screenRect.width, r.width);
    EXPECT_FLOAT_EQ(n.screenRect.height, r.height);
    EXPECT_FLOAT_EQ(n.scale, scale);
  };
  // The star spans 450 to 550 about its pivot at 500, so 1.5 times gives 425 to 575. The point
  // hangs by its own top-right pivot from the star's corner, now at 575, and its 20 units become
  // 30: it starts at 545.
  star->SetLocalScale(eng::Vec3::One(1.5f));
  corner->SetLocalScale({0.5f, 2, 1});
  expect(drawn(star), {425, 425, 150, 150}, 1.5f);
  expect(drawn(point), {545, 545, 30, 30}, 1.5f);
  // Uneven scales stretch each side by its own factor, 200 * 0.5 and 40 * 2, while the node's
  // single scale is 2.
  expect(drawn(corner), {100, 100, 100, 80}, 2);
  // At scale zero the child collapses onto the star's pivot, (500, 500), not onto its own.
  star->SetLocalScale(eng::Vec3::One(0));
  expect(drawn(point), {500, 500, 0, 0}, 0);
}

TEST_F(RectAreas, SetSizeWithCurrentAnchorsKeepsAStretchedElementStretched) {
  eng::GameObject* parent = Element("Parent", canvas, {0, 0}, {0, 0}, {0, 0}, {300, 300});
  auto* area = Create("Fill", parent)->AddComponent<eng::RectArea>();
  area->Stretch();
  // Axis 1 is the height. The anchors still span the parent's 300, so sizeDelta has to make up the
  // other 200; the width is left alone.
  area->SetSizeWithCurrentAnchors(1, 500);
  EXPECT_FLOAT_EQ(area->height(), 500);
  EXPECT_FLOAT_EQ(area->sizeDelta.y, 200);
  EXPECT_FLOAT_EQ(area->width(), 300);
}

class Layouts : public InterfaceFixture {
 protected:
  // A 600 x 400 box at the screen's origin with `count` children of 100 x 50.
  template <typename L>
  L* Box(int count) {
    // Children are appended and `box` is overwritten, so a test that builds a second box must
    // clear and destroy the first itself.
    box = Element("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {600, 400});
    for (int i = 0; i < count; ++i)
      children.push_back(Element("Child " + std::to_string(i), box, {}, {}, {}, {100, 50}));
    return box->AddComponent<L>();
  }
  eng::Rect Child(size_t i) const { return RectOf(children[i]); }

  eng::GameObject* box = nullptr;
  std::vector<eng::GameObject*> children;
};

TEST_F(Layouts, ARowPlacesChildrenLeftToRightInsideItsMargins) {
  auto* row = Box<eng::RowLayout>(3);
  row->padding = {10, 10, 20, 20};
  row->spacing = 5;
  eng::RebuildLayoutImmediate(*canvas);
  // x is the left padding; y is 400 - 20 - 50 = 330. The third child starts two steps of 100 + 5
  // further, at 220.
  ExpectRect(Child(0), {10, 330, 100, 50}, "first, at the top-left inside the padding");
  ExpectRect(Child(2), {220, 330, 100, 50}, "third");
  // Centred, with the children stretched to the row's height.
  row->childAlignment = {0.5f, 0.5f};
  row->controlChildHeight = true;
  row->Rebuild();
  // The children need 3 * 100 + 2 * 5 = 310 of the 580 inside the padding; half of the spare 270
  // plus the padding of 10 gives 145.
  ExpectRect(Child(0), {145, 20, 100, 360}, "centred first");
  EXPECT_FLOAT_EQ(row->PreferredSize().x, 330);
}

TEST_F(Layouts, FlexibleChildrenShareTheSpareRoomOfAControlledRow) {
  auto* row = Box<eng::RowLayout>(2);
  row->controlChildWidth = true;
  children[1]->AddComponent<eng::LayoutElement>()->flexibleWidth = 1;
  children[0]->AddComponent<eng::LayoutElement>()->preferredWidth = 200;
  row->Rebuild();
  ExpectRect(Child(0), {0, 350, 200, 50}, "fixed");
  // The first child's preferred 200 leaves 400 of the 600 to the only flexible one. Heights stay
  // 50 because only the width is controlled.
  ExpectRect(Child(1), {200, 350, 400, 50}, "takes the rest");
}

TEST_F(Layouts, AColumnSkipsHiddenAndIgnoredChildrenAndCanFitItsContent) {
  auto* column = Box<eng::ColumnLayout>(4);
  column->spacing = 10;
  children[1]->SetActive(false);
  children[2]->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
  column->fitContent = true;
  column->Rebuild();
  // The two children left need 50 + 10 + 50 = 110; skipped ones take no spacing either. The box
  // keeps its bottom edge at 0, its pivot, so the first child lies at 60.
  ExpectRect(Child(0), {0, 60, 100, 50}, "first at the top of the fitted box");
  ExpectRect(Child(3), {0, 0, 100, 50}, "last under it");
  EXPECT_FLOAT_EQ(box->GetComponent<eng::RectArea>()->height(), 110);
}

struct GridCase {
  const char* name;
  // Zero means as many columns as fit the width.
  int columnCount;
  int children;
  eng::Rect last;   // the last child's rectangle
  float fitHeight;  // the box's height with fitContent
};

TEST_F(Layouts, AGridFillsRowsFromTheTopLeft) {
  // A row step is 50 + 70 = 120. Five columns take 540 of the 600 and a sixth would need 650, so
  // the seventh child is second in the second row, at x 110, and two rows fit in 2 * 50 + 70 =
  // 170.
  const std::vector<GridCase> cases = {
      {"as many columns as fit: 5 of 110", 0, 7, {110, 400 - 120 - 50, 100, 50}, 170},
      {"three fixed columns", 3, 7, {0, 400 - 240 - 50, 100, 50}, 290},
      {"one row", 0, 2, {110, 350, 100, 50}, 50},
  };
  for (const GridCase& c : cases) {
    children.clear();
    // Destroyed at once, since no frame runs between cases to carry out a deferred destruction.
    // The pointers to its children are dropped first.
    if (box != nullptr) engine.DestroyImmediate(box);
    auto* grid = Box<eng::GridLayout>(c.children);
    grid->cellSize = {100, 50};
    grid->spacing = {10, 70};
    grid->columnCount = c.columnCount;
    eng::RebuildLayoutImmediate(*box);
    ExpectRect(Child(children.size() - 1), c.last, c.name);
    ExpectRect(Child(0), {0, 350, 100, 50}, c.name);
    // Fitting comes after the position checks because it shrinks the box, and the rows hang from
    // its top.
    grid->fitContent = true;
    grid->Rebuild();
    EXPECT_FLOAT_EQ(box->GetComponent<eng::RectArea>()->height(), c.fitHeight) << c.name;
  }
}

TEST_F(Layouts, ANestedLayoutIsArrangedInTheSizeItsParentGaveIt) {
  auto* column = Box<eng::ColumnLayout>(0);
  column->controlChildWidth = true;
  eng::GameObject* inner = Element("Inner", box, {}, {}, {}, {10, 10});
  auto* grid = inner->AddComponent<eng::GridLayout>();
  grid->cellSize = {100, 100};
  for (int i = 0; i < 8; ++i) children.push_back(Element("Cell " + std::to_string(i), inner, {}, {}, {}, {1, 1}));
  // The column gives the grid its full width (6 cells), then the height its 8 cells need (2 rows).
  column->controlChildHeight = true;
  // Order matters: at its initial width of 10 the grid could not hold six columns, so its height
  // can be worked out only after the column has widened it to 600.
  eng::RebuildLayoutImmediate(*box);
  EXPECT_EQ(grid->Columns(), 6);
  ExpectRect(RectOf(inner), {0, 200, 600, 200}, "inner: the full width, the height of two rows");
  ExpectRect(Child(7), {100, 200, 100, 100}, "eighth cell: second row");
}

}  // namespace
