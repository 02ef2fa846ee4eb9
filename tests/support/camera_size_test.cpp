#include "support/camera_size.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/rect_area.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

struct CameraCase {
  int width;
  int height;
  float aspect;
  float size;
};

class CameraSizeTest : public SceneFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraSizeTest, FitsTheBoardToTheScreenRatio) {
  const CameraCase c = GetParam();
  auto* sizer = Add<CameraSize>("Camera Size");
  engine.SetScreenSize(c.width, c.height);
  StepFrame();
  EXPECT_FLOAT_EQ(sizer->aspect, c.aspect);
  EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4);
  EXPECT_EQ(sizer->cameraObj, camera);
}

// With the component's settings left alone, the size is the rounded ratio times a factor: 1 for
// the tall phone, 0.97 for tablets (1.33 × 0.97 = 1.2901) and 2.07 for landscape (0.56 × 2.07 =
// 1.1592).
INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeTest,
                         ::testing::Values(CameraCase{1080, 2400, 2.22f, 2.22f},      // tall phone
                                           CameraCase{1536, 2048, 1.33f, 1.2901f},    // tablet
                                           CameraCase{1080, 1620, 1.5f, 1.455f},      // 1.5 is still a tablet
                                           CameraCase{1000, 1100, 1.1f, 1.1f},        // exactly 1.1: neither branch
                                           CameraCase{1920, 1080, 0.56f, 1.1592f},    // landscape
                                           CameraCase{1600, 1800, 1.12f, 1.0864f},    // 1.125 rounds to even 1.12
                                           CameraCase{1600, 2200, 1.38f, 1.3386f}));  // 1.375 rounds to 1.38

TEST_F(CameraSizeTest, FollowsAResizeInTheNextFrameAndAddsTheBoardMargin) {
  auto* sizer = Add<CameraSize>("Camera Size");
  sizer->sizeCamera = 3.5f;
  sizer->sizeCameraInBoard10x12 = 0.25f;
  engine.SetScreenSize(540, 960);
  StepFrame();
  EXPECT_NEAR(camera->orthographicSize, 3.5f * 1.78f + 0.25f, 1e-4);
  engine.SetScreenSize(1080, 1620);
  StepFrame();
  // The margin is added after the scaling and does not grow with it: 3.5 × 1.78 + 0.25 = 6.48
  // before the resize, 3.5 × 0.97 × 1.5 + 0.25 = 5.3425 after it.
  EXPECT_NEAR(camera->orthographicSize, 3.5f * 1.94f * 0.5f * 1.5f + 0.25f, 1e-4);
}

// With the board's element, the board (here its 6 × 6 cells from (0, 0)) is as large as the element
// holds and centred on it, wherever the element lies on the screen.
TEST_F(CameraSizeTest, WithABoardAreaTheBoardFillsItAndTheCameraLooksAtItsCentre) {
  engine.SetScreenSize(600, 1200);
  eng::GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>()->referenceResolution = {600, 1200};
  canvas->AddComponent<eng::RectArea>()->Stretch();
  eng::GameObject* area = engine.CreateObject("BoardArea", canvas);
  // 600 x 300 pixels, 100 above the bottom: the height limits the board to 50 pixels a cell.
  area->AddComponent<eng::RectArea>()->Place({0, 0}, {0, 0}, {0, 100}, {600, 300});
  auto* sizer = Add<CameraSize>("Camera Size");
  sizer->boardArea = area->GetComponent<eng::RectArea>();
  sizer->boardBounds = {0, 0, 6, 6};
  StepFrame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 12);
  const auto at = [&](float x, float y) {
    const eng::Vec3 p = camera->WorldToScreenPoint({x, y, 0});
    return eng::Vec2{p.x, p.y};
  };
  EXPECT_EQ(at(3, 3), (eng::Vec2{300, 250}));
  EXPECT_EQ(at(0, 0), (eng::Vec2{150, 100}));
  EXPECT_EQ(at(6, 6), (eng::Vec2{450, 400}));

  // A wide element: now the width limits, and the board follows the element at once.
  area->GetComponent<eng::RectArea>()->Place({0, 0}, {0, 0}, {0, 0}, {300, 1200});
  StepFrame();
  EXPECT_EQ(at(0, 0), (eng::Vec2{0, 450}));
  EXPECT_EQ(at(6, 6), (eng::Vec2{300, 750}));
}

}  // namespace
}  // namespace exitrow
