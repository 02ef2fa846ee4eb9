// The window-change notifier, interface grids that follow a reference area, layout values by screen
// ratio and the safe-area insets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/layout.h"
#include "engine/rect_area.h"
#include "platform/headless/headless_platform.h"
#include "support/adjust_rect_transform_for_safe_area.h"
#include "support/canvas_safe_area_fit.h"
#include "support/grid_layout_group_support.h"
#include "support/layout_support_display.h"
#include "support/multiple_window.h"
#include "support/ratio_resolution.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

// Checks that the interface keeps fitting when the screen changes shape. The fixtures build on one
// another: the first sets the screen and records notices, the second adds a canvas with elements,
// the third a safe-area component. A test sets the screen, builds its objects, steps frames so
// they can react and then compares the results. Listener writes its notices into the fixture's
// journal, so the order of lines shows the order of calls; its journal pointer must be set before
// the first notice arrives.
class Listener : public eng::Component, public IWindowChangeAction {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void WindowChangeStart() override { journal->push_back(name + " start"); }
  void WindowChangeUpdate() override { journal->push_back(name + " update"); }
};

class ScreenFittingTest : public SceneFixture {
 protected:
  // The engine and the platform each hold a screen size; both are set together so that components
  // do not see two different screens.
  void SetScreen(int width, int height) {
    engine.SetScreenSize(width, height);
    platform.app.SetScreen(width, height);
  }
  // The notifier compares with the size it finds at creation, so set the screen before calling
  // this.
  MultipleWindow* MakeNotifier() { return Add<MultipleWindow>("MultipleWindow"); }
  Listener* Listen(MultipleWindow* notifier, const std::string& name) {
    auto* listener = Add<Listener>(name);
    listener->journal = &journal;
    listener->name = name;
    notifier->AddWindowChange(listener);
    return listener;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  platform::headless::HeadlessPlatform platform;
  std::vector<std::string> journal;
};

TEST_F(ScreenFittingTest, RotatingSendsOneStartThenUpdatesForOneSecondInRegistrationOrder) {
  SetScreen(1080, 2400);
  MultipleWindow* notifier = MakeNotifier();
  Listen(notifier, "a");
  Listen(notifier, "b");
  StepFrames(30);
  EXPECT_TRUE(journal.empty()) << "no notice while the screen keeps the size it had at creation";

  SetScreen(2400, 1080);
  // A single frame carries both the start notices and the first updates, and both listeners get
  // the start before either gets an update.
  StepFrame();
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4),
            (std::vector<std::string>{"a start", "b start", "a update", "b update"}));
  StepSeconds(2);
  EXPECT_EQ(Count("a start"), 1);
  EXPECT_EQ(Count("b start"), 1);
  // One update per frame from the frame of the change until a second of game time has passed.
  EXPECT_GE(Count("a update"), 60);
  EXPECT_LE(Count("a update"), 62);
  EXPECT_EQ(Count("a update"), Count("b update"));
  EXPECT_EQ(notifier->currentWidth, 2400);
  EXPECT_EQ(notifier->currentHeight, 1080);
}

TEST_F(ScreenFittingTest, AChangeDuringTheUpdatesRestartsThemAndADestroyedListenerIsDropped) {
  SetScreen(1080, 1920);
  MultipleWindow* notifier = MakeNotifier();
  Listen(notifier, "a");
  Listener* gone = Listen(notifier, "gone");
  SetScreen(1080, 2400);
  StepSeconds(0.5);
  // Destroying the object is enough: the test does not unregister the listener from the notifier.
  engine.Destroy(gone->gameObject());
  SetScreen(1536, 2048);
  // The new size is noticed when a frame is stepped, so clearing here drops the old lines and
  // loses none of the new ones. At least 60 updates afterwards prove a fresh second, as the old
  // run had only about 30 left.
  journal.clear();
  StepSeconds(2);
  EXPECT_EQ(Count("a start"), 1);
  EXPECT_GE(Count("a update"), 60);
  EXPECT_EQ(Count("gone start") + Count("gone update"), 0);
  EXPECT_EQ(notifier->WindowCount(), 1u);
}

TEST_F(ScreenFittingTest, RatioIsTheLongSideOverTheShortOneInEitherOrientation) {
  EXPECT_FLOAT_EQ(RatioResolution::GetResolution(1080, 2400), 2400.0f / 1080.0f);
  EXPECT_FLOAT_EQ(RatioResolution::GetResolution(2400, 1080), 2400.0f / 1080.0f);
  EXPECT_FLOAT_EQ(RatioResolution::GetResolution(0, 0), 1.0f);
  struct Case {
    int width, height;
    RatioClass expected;
  };
  // The ratios are 2.22, 2, 1.78, 1.33 and 1.5, so exactly 2 has a class of its own and 1.5 still
  // belongs to the tablets.
  for (const Case c : {Case{1080, 2400, RatioClass::Large2}, Case{1080, 2160, RatioClass::Equal2},
                       Case{1080, 1920, RatioClass::Normal}, Case{1536, 2048, RatioClass::Tablet},
                       Case{1080, 1620, RatioClass::Tablet}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(RatioClassOf(RatioResolution::GetResolution(c.width, c.height)), c.expected);
  }
}

// A canvas with a column of two children and a grid, for the layout components.
class LayoutFittingTest : public ScreenFittingTest {
 protected:
  eng::GameObject* Element(const std::string& name, eng::GameObject* parent, eng::Vec2 size) {
    eng::GameObject* object = Create(name, parent);
    auto* area = object->AddComponent<eng::RectArea>();
    area->sizeDelta = size;
    return object;
  }
  // At 1080 x 1920 this reference gives a scale of 2 and a canvas of 540 x 960 units. At 1080 x
  // 2400 the width still limits the scale, so the canvas becomes 540 x 1200.
  eng::GameObject* MakeCanvas() {
    eng::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<eng::Canvas>()->referenceResolution = {540, 960};
    canvas->AddComponent<eng::RectArea>()->Stretch();
    return canvas;
  }
};

TEST_F(LayoutFittingTest, EachRatioClassGivesARowLayoutItsRecordAndDefaultsKeepTheSceneValues) {
  struct Case {
    int width, height;
    float spacing;
    int left;
  };
  // The tablet case expects spacing 7 and no padding because no tablet record is set below, and a
  // record left at its defaults changes nothing.
  for (const Case c :
       {Case{1080, 2400, 30, 3}, Case{1080, 2160, 20, 2}, Case{1080, 1920, 10, 1}, Case{1536, 2048, 7, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SetScreen(c.width, c.height);
    eng::GameObject* row = Element("Row", MakeCanvas(), {400, 100});
    auto* layout = row->AddComponent<eng::RowLayout>();
    layout->spacing = 7;  // the scene's own value, kept on a tablet
    LayoutSupportDisplay* display = nullptr;
    // Component hooks wait until Build returns, so the component starts with its records already
    // filled in.
    Build([&] {
      display = row->AddComponent<LayoutSupportDisplay>();
      display->layoutSupportType = LayoutSupportType::HorizontalOrVerticalLayoutGroup;
      display->layoutGroupNormalRatio = {1, 1, 1, 1, 10, false};
      display->layoutGroupEqual2Ratio = {2, 2, 2, 2, 20, false};
      display->layoutGroupLarge2Ratio = {3, 3, 3, 3, 30, false};
    });
    StepFrame();
    EXPECT_FLOAT_EQ(layout->spacing, c.spacing);
    EXPECT_FLOAT_EQ(layout->padding.left, static_cast<float>(c.left));
    // The last field of these records is false, so the values are not applied again every frame;
    // the next test sets it to true.
    EXPECT_FALSE(display->isUpdate);
  }
}

TEST_F(LayoutFittingTest, ARateRecordSizesAnElementFromItsTargetEveryFrameAndAGridFollowsARotation) {
  SetScreen(1080, 2400);
  MakeNotifier();
  eng::GameObject* canvas = MakeCanvas();
  eng::GameObject* target = Element("Target", canvas, {400, 800});
  eng::GameObject* column = Element("Column", canvas, {500, 900});
  auto* columnLayout = column->AddComponent<eng::ColumnLayout>();
  // The column must control its children's size for the element's minimum height to reach the
  // item's rectangle, which starts at 10 x 10.
  columnLayout->controlChildWidth = columnLayout->controlChildHeight = true;
  eng::GameObject* item = Element("Item", column, {10, 10});
  auto* element = item->AddComponent<eng::LayoutElement>();
  eng::GameObject* grid = Element("Grid", canvas, {500, 500});
  auto* gridLayout = grid->AddComponent<eng::GridLayout>();
  Element("Cell", grid, {1, 1});
  LayoutSupportDisplay* display = nullptr;
  Build([&] {
    display = item->AddComponent<LayoutSupportDisplay>();
    display->rectTarget = target->GetComponent<eng::RectArea>();
    // The first two numbers divide the target's width and height: 400 / 2 = 200 and 800 / 4 = 200.
    // Once the target has grown to 600 x 1000 they give 300 and 250.
    display->layoutLarge2Ratio = {2, 4, false, true};
    display->layoutNormalRatio = {0, 0, false, true};  // a 0 divides by 1
    auto* gridDisplay = grid->AddComponent<LayoutSupportDisplay>();
    gridDisplay->layoutSupportType = LayoutSupportType::GirdLayOutGroup;
    gridDisplay->gridLayoutGroupLarge2Ratio = {5, 5, 5, 5, {120, 90}, {4, 4}, false};
    gridDisplay->gridLayoutGroupTabletRatio = {0, 0, 0, 0, {200, 150}, {8, 8}, false};
  });
  StepFrame();
  EXPECT_TRUE(display->isUpdate);
  EXPECT_FLOAT_EQ(element->minHeight, 200);
  EXPECT_FLOAT_EQ(element->minWidth, 200);
  EXPECT_FLOAT_EQ(item->GetComponent<eng::RectArea>()->height(), 200) << "the column placed it at once";
  EXPECT_EQ(gridLayout->cellSize, (eng::Vec2{120, 90}));

  // Applied again every frame: the target grows and the element follows without a screen change.
  target->GetComponent<eng::RectArea>()->sizeDelta = {600, 1000};
  StepFrame();
  EXPECT_FLOAT_EQ(element->minHeight, 250);
  EXPECT_FLOAT_EQ(element->minWidth, 300);

  // A tablet-shaped window: the grid takes its tablet record through the notifier's start notice.
  SetScreen(1536, 2048);
  StepFrame();
  EXPECT_EQ(gridLayout->cellSize, (eng::Vec2{200, 150}));
  // The child already has the new size, so the grid was laid out in the same frame that changed
  // its cell size.
  EXPECT_EQ(grid->Children()[0]->GetComponent<eng::RectArea>()->Size(), (eng::Vec2{200, 150}));
}

TEST_F(LayoutFittingTest, GridCellsTakeTheReferenceAreaAfterTheFirstFrameAndFollowResizes) {
  SetScreen(1080, 1920);
  MakeNotifier();
  eng::GameObject* canvas = MakeCanvas();
  eng::GameObject* reference = Create("Reference", canvas);
  auto* referenceArea = reference->AddComponent<eng::RectArea>();
  referenceArea->anchorMin = {0, 0};
  referenceArea->anchorMax = {0.25f, 0.125f};  // a quarter of the width, an eighth of the height
  // With no size added, the area is exactly its anchored share of the canvas: 540 x 0.25 = 135 and
  // 960 x 0.125 = 120. On the taller screen the canvas is 1200 units high and the eighth becomes
  // 150.
  referenceArea->sizeDelta = {0, 0};
  eng::GameObject* grid = Element("Grid", canvas, {540, 600});
  auto* layout = grid->AddComponent<eng::GridLayout>();
  Build([&] { grid->AddComponent<GridLayoutGroupSupport>()->rectDefault = referenceArea; });
  StepFrame();
  EXPECT_EQ(layout->cellSize, (eng::Vec2{135, 120}));
  // A taller window: the canvas grows in height and the reference area with it.
  SetScreen(1080, 2400);
  StepFrame();
  EXPECT_EQ(layout->cellSize, (eng::Vec2{135, 150}));
}

// A 1080 × 2400 phone with a notch: the safe area is 1080 × 2320.
class SafeAreaTest : public LayoutFittingTest {
 protected:
  // The settings run inside Build, before the component's hooks, and one frame follows, so the
  // returned component has already measured the screen. Set the screen and the safe area before
  // calling this.
  AdjustRectTransformForSafeArea* Adjust(std::function<void(AdjustRectTransformForSafeArea&)> settings) {
    eng::GameObject* area = Create("SafeArea", MakeCanvas());
    area->AddComponent<eng::RectArea>()->Stretch();
    AdjustRectTransformForSafeArea* adjust = nullptr;
    Build([&] {
      adjust = area->AddComponent<AdjustRectTransformForSafeArea>();
      settings(*adjust);
    });
    StepFrame();
    return adjust;
  }
  eng::RectArea& Area(AdjustRectTransformForSafeArea* adjust) { return *adjust->GetComponent<eng::RectArea>(); }
};

TEST_F(SafeAreaTest, APhoneNotchPullsBothEdgesInAndTheBannerRaisesTheBottom) {
  SetScreen(1080, 2400);
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 1080, 2320});
  AdjustRectTransformForSafeArea* adjust = Adjust([](AdjustRectTransformForSafeArea& a) {
    a.adjustForBannerAd = true;
    a.originOffSetMax = {-7, 0};
    a.originOffSetMin = {7, 0};
  });
  // The safe area is 2400 - 2320 = 80 pixels short in height, and that value is kept for both
  // directions although the width is complete.
  EXPECT_FLOAT_EQ(adjust->widthSafe, 80);
  EXPECT_FLOAT_EQ(adjust->heightSafe, 80);
  // The 80 is halved to 40 at the top and at the bottom, where the banner adds 100 to make 140.
  // The 7 units at the sides are the offsets set above.
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{-7, -40}));
  EXPECT_EQ(Area(adjust).offsetMin(), (eng::Vec2{7, 140}));
  EXPECT_TRUE(log.Contains("Width : 1080 - Height: 2400"));
  EXPECT_TRUE(log.Contains("Safe Area Width : 1080 - Height: 2320"));
  EXPECT_TRUE(log.Contains("Width Screen Safe : 80,Height Screen Safe : 80   "));

  // Turned to landscape: the same insets now pull in the right and left edges.
  SetScreen(2400, 1080);
  StepFrame();
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{-40, 0}));
  EXPECT_EQ(Area(adjust).offsetMin(), (eng::Vec2{40, 100}));
}

TEST_F(SafeAreaTest, WithoutTheBannerOnlyTheInsetsCountAndCutoutsWidenThem) {
  SetScreen(1080, 2400);
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 1080, 2320.7f});  // cut to whole pixels
  AdjustRectTransformForSafeArea* adjust = Adjust([](AdjustRectTransformForSafeArea& a) {
    a.cutouts = {{0, 0, 50, 20}};
    a.addWidthScreenRatioLarge2 = 4;
  });
  EXPECT_FLOAT_EQ(adjust->bannerHeight, 0);
  // 80 from the safe area plus 20 from the cutout make 100; the extra 4 goes to the width value
  // alone, giving 104. The upright screen uses the height value, so the bottom moves by 100 / 2 =
  // 50.
  EXPECT_FLOAT_EQ(adjust->widthSafe, 104);
  EXPECT_FLOAT_EQ(adjust->heightSafe, 100);
  EXPECT_EQ(Area(adjust).offsetMin(), (eng::Vec2{0, 50}));
}

TEST_F(SafeAreaTest, ATabletTakesItsBannerRoomAndCornerAdditionsAndANormalPhoneScalesItsOwn) {
  SetScreen(1536, 2048);
  AdjustRectTransformForSafeArea* tablet = Adjust([](AdjustRectTransformForSafeArea& a) {
    a.adjustForBannerAd = true;
    a.bannerHeightTable = 60;
    a.addHeightcreenRatioTablet = 10;
    a.addOffSetMinTablet = {12, 3};
    a.addOffSetMaxTablet = {-12, 0};
  });
  EXPECT_FLOAT_EQ(tablet->bannerHeight, 60);
  // The height addition of 10 is halved to 5 and the banner room of 60 comes on top. The 3 in the
  // corner addition does not enter the sum, while its 12 moves the side.
  EXPECT_EQ(Area(tablet).offsetMin(), (eng::Vec2{12, 5 + 60}));
  EXPECT_EQ(Area(tablet).offsetMax(), (eng::Vec2{-12, 0}));

  SetScreen(1080, 1920);
  AdjustRectTransformForSafeArea* normal =
      Adjust([](AdjustRectTransformForSafeArea& a) { a.addHeightScreenNormal = 9; });
  // A normal phone multiplies its addition by the screen ratio: 1920 / 1080 x 9 = 16.
  EXPECT_FLOAT_EQ(normal->heightSafe, 1920.0f / 1080.0f * 9);
}

TEST_F(SafeAreaTest, ASafeAreaLargerThanTheScreenIsNoInset) {
  SetScreen(540, 960);
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 1080, 2400});  // the platform has not caught up
  AdjustRectTransformForSafeArea* adjust = Adjust([](AdjustRectTransformForSafeArea&) {});
  // 540 - 1080 is negative and would push the edges outside the screen, so it counts as 0.
  EXPECT_FLOAT_EQ(adjust->widthScreenSafe, 0);
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{0, 0}));
}

TEST_F(SafeAreaTest, AResizedWindowIsMeasuredAgainAsAFreshStartWouldBe) {
  SetScreen(1080, 2400);
  MakeNotifier();
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 1080, 2320});
  AdjustRectTransformForSafeArea* adjust = Adjust([](AdjustRectTransformForSafeArea& a) { a.ratio = 1; });
  EXPECT_FLOAT_EQ(adjust->widthSafe, 80);
  SetScreen(1536, 2048);  // a tablet window with no notch
  // Size and safe area both change before the next frame, so the notice finds a matching pair. If
  // the old inset were kept, widthSafe would still be 80.
  platform.app.SetSafeArea(std::nullopt);
  StepFrame();
  StepFrame();
  EXPECT_FLOAT_EQ(adjust->widthSafe, 0);
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{0, 0}));
}

// The canvas fits its reference screen into what the safe-area insets leave (at both ends of the
// long side), so a screen root pulled in by them still has the reference's whole height.
TEST_F(SafeAreaTest, TheCanvasFitsIntoWhatTheInsetsLeave) {
  struct Case {
    int width, height;
    platform::ScreenRect safe;
    float scale;
  };
  // The scale is the smaller of width / 540 and height / 960, after the inset is taken off both
  // ends of the long side. In the first case 1920 - 160 = 1760, and 1760 / 960 = 1.83 is below
  // 1080 / 540 = 2. At 2400 the height would allow 2.33, so the width decides.
  for (const Case& c : {Case{1080, 1920, {0, 0, 1080, 1840}, 1760.0f / 960},   // a notch of 80
                        Case{1080, 2400, {0, 0, 1080, 2320}, 2},               // room enough: as before
                        Case{1920, 1080, {80, 0, 1840, 1080}, 1080.0f / 960},  // landscape, notch left
                        Case{720, 1280, {0, 0, 720, 1280}, 1280.0f / 960}}) {  // no notch
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetScreen(c.width, c.height);
    platform.app.SetSafeArea(c.safe);
    eng::GameObject* canvas = MakeCanvas();
    auto* fit = canvas->AddComponent<CanvasSafeAreaFit>();
    fit->Fit();
    const auto* area = canvas->GetComponent<eng::Canvas>();
    EXPECT_FLOAT_EQ(area->ScaleFactor(), c.scale);
    AdjustRectTransformForSafeArea* adjust = nullptr;
    eng::GameObject* root = Create("Root", canvas);
    root->AddComponent<eng::RectArea>()->Stretch();
    Build([&] {
      adjust = root->AddComponent<AdjustRectTransformForSafeArea>();
      // Ratio 0 turns the insets into canvas units with the scale that Fit has just set, which is
      // why Fit runs before the root is built.
      adjust->ratio = 0;
    });
    StepFrame();
    const eng::Vec2 size = root->GetComponent<eng::RectArea>()->Size();
    EXPECT_NEAR(std::min(size.x / 540, size.y / 960), 1, 1e-3) << "the reference fills the safe root on one side";
  }
}

TEST_F(SafeAreaTest, ARatioOfZeroUsesTheCanvasScaleSoAResizedWindowKeepsTheInsetInPixels) {
  SetScreen(540, 960);
  platform.app.SetSafeArea(platform::ScreenRect{0, 0, 540, 920});
  AdjustRectTransformForSafeArea* adjust = Adjust([](AdjustRectTransformForSafeArea& a) { a.ratio = 0; });
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{0, -40}));
  SetScreen(1080, 1920);  // twice the canvas scale: the same 40 pixels are 20 canvas units
  // There is no notifier here, so the 40 pixels measured at the start stay and just the divisor
  // changes: 40 / 1, then 40 / 2.
  StepFrame();
  EXPECT_EQ(Area(adjust).offsetMax(), (eng::Vec2{0, -20}));
}

}  // namespace
}  // namespace exitrow
