#include "scenes/canvas_layout.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/ui_builder.h"

namespace exitrow {
namespace {

void ExpectBox(const std::optional<ScreenBox>& box, ScreenBox expected) {
  ASSERT_TRUE(box.has_value());
  EXPECT_FLOAT_EQ(box->x, expected.x);
  EXPECT_FLOAT_EQ(box->y, expected.y);
  EXPECT_FLOAT_EQ(box->width, expected.width);
  EXPECT_FLOAT_EQ(box->height, expected.height);
}

struct ScreenCase {
  int width;
  int height;
  float scale;
  ScreenBox title;   // 500 x 46, hanging 22 below the top centre
  ScreenBox button;  // 156 x 84, centred 172 right of the bottom centre, 96 up
};

class CanvasLayoutTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  CanvasLayoutTest() : ui(engine) {
    canvas = ui.Canvas("Canvas", {540, 960});
    title = ui.Element("Title", canvas, {0.5f, 1}, {0.5f, 1}, {0, -22}, {500, 46});
    button = ui.Element("Button", canvas, {0.5f, 0}, {0.5f, 0.5f}, {172, 96}, {156, 84});
    label = ui.Fill("Label", button);
    plain = engine.CreateObject("Plain", label);
  }

  eng::Engine engine;
  UiBuilder ui;
  eng::GameObject* canvas;
  eng::GameObject* title;
  eng::GameObject* button;
  eng::GameObject* label;
  eng::GameObject* plain;
};

TEST_P(CanvasLayoutTest, PlacesElementsByAnchorPivotAndOneUniformScale) {
  const ScreenCase c = GetParam();
  EXPECT_FLOAT_EQ(CanvasLayout::ScaleOf(*title, c.width, c.height), c.scale);
  ExpectBox(CanvasLayout::BoxOf(*canvas, c.width, c.height),
            {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
  ExpectBox(CanvasLayout::BoxOf(*title, c.width, c.height), c.title);
  ExpectBox(CanvasLayout::BoxOf(*button, c.width, c.height), c.button);
  // A stretched element spans its parent, and an object without a rect takes its parent's.
  ExpectBox(CanvasLayout::BoxOf(*label, c.width, c.height), c.button);
  ExpectBox(CanvasLayout::BoxOf(*plain, c.width, c.height), c.button);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasLayoutTest,
                         ::testing::Values(
                             // The reference screen itself.
                             ScreenCase{540, 960, 1, {20, 892, 500, 46}, {364, 54, 156, 84}},
                             // Twice as large: everything doubles.
                             ScreenCase{1080, 1920, 2, {40, 1784, 1000, 92}, {728, 108, 312, 168}},
                             // A square screen: the height limits the scale, anchors still follow the edges.
                             ScreenCase{960, 960, 1, {230, 892, 500, 46}, {574, 54, 156, 84}}));

TEST(CanvasLayout, ObjectsOffTheCanvasHaveNoBox) {
  eng::Engine engine;
  eng::GameObject* world = engine.CreateObject("Block");
  eng::GameObject* child = engine.CreateObject("image", world);
  EXPECT_FALSE(CanvasLayout::BoxOf(*child, 540, 960).has_value());
  EXPECT_FALSE(CanvasLayout::IsOnCanvas(*child));
  EXPECT_FLOAT_EQ(CanvasLayout::ScaleOf(*child, 540, 960), 1);
}

}  // namespace
}  // namespace exitrow
