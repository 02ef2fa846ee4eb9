// Pointer state per frame, the main camera's conversions and the 2D point hit test.
#include <gtest/gtest.h>

#include "engine/box_collider_2d.h"
#include "engine/engine.h"
#include "testing/scene_fixture.h"

namespace {

class Pointer : public SceneFixture {
 protected:
  const eng::Input& input = engine.GetInput();
};

TEST_F(Pointer, DownAndUpLastOneFrameAndHeldLastsBetween) {
  PressScreen({100, 200});
  EXPECT_FALSE(input.GetPrimaryDown()) << "reported events wait for the next frame";
  StepFrame();
  EXPECT_TRUE(input.GetPrimaryDown());
  EXPECT_TRUE(input.GetPrimaryHeld());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{100, 200}));
  MoveScreen({150, 200});
  StepFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_TRUE(input.GetPrimaryHeld());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{150, 200}));
  ReleaseScreen({160, 200});
  StepFrame();
  EXPECT_TRUE(input.GetPrimaryUp());
  EXPECT_FALSE(input.GetPrimaryHeld());
  // No event is reported before this frame: the up flag clears by itself, while the position keeps
  // its last value.
  StepFrame();
  EXPECT_FALSE(input.GetPrimaryUp());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{160, 200}));
}

TEST_F(Pointer, APressIsShownAtItsOwnPositionAndWhatFollowsItWaitsAFrame) {
  // A flick: press, moves and release all between the same two frames.
  PressScreen({10, 20});
  MoveScreen({40, 20});
  MoveScreen({90, 20});
  ReleaseScreen({95, 20});
  StepFrame();
  EXPECT_TRUE(input.GetPrimaryDown());
  EXPECT_FALSE(input.GetPrimaryUp());
  EXPECT_TRUE(input.GetPrimaryHeld());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{10, 20})) << "the press picks what was under it";
  // The second frame takes all that was left at once, both moves and the release, so the position
  // goes from 10 straight to 95 and no frame shows 40 or 90.
  StepFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_TRUE(input.GetPrimaryUp());
  EXPECT_FALSE(input.GetPrimaryHeld());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{95, 20}));

  // A tap: its press, then its release; the frame after shows neither.
  PressScreen({1, 1});
  ReleaseScreen({1, 1});
  StepFrame();
  EXPECT_TRUE(input.GetPrimaryDown());
  EXPECT_FALSE(input.GetPrimaryUp());
  StepFrame();
  EXPECT_TRUE(input.GetPrimaryUp());
  EXPECT_FALSE(input.GetPrimaryHeld());
  StepFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_FALSE(input.GetPrimaryUp());

  // A move before the press in the same frame is simply overtaken by it.
  MoveScreen({300, 300});
  PressScreen({5, 5});
  MoveScreen({7, 5});
  // The move to 300 and the press share this frame and the press position wins. The move to 7 came
  // after the press, so it waits for the next frame.
  StepFrame();
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{5, 5}));
  StepFrame();
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{7, 5}));
  EXPECT_TRUE(input.GetPrimaryHeld());
}

TEST_F(Pointer, TouchCountAndTheBackKey) {
  SetTouches(2);
  PressBack();
  StepFrame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(input.BackPressed());
  // UseBack changes the input state, so it goes through the engine: the fixture's `input` is a
  // const view of the same object and sees the result at once.
  engine.GetInput().UseBack();
  EXPECT_FALSE(input.BackPressed()) << "used by an earlier reader";
  StepFrame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_EQ(input.touchCount(), 2) << "touches stay until the host reports a change";
}

TEST_F(Pointer, TheMainCameraMapsScreenPixelsToWorldUnitsAndBack) {
  engine.SetScreenSize(1080, 1920);  // the camera sits at (2.5, 2.5) with size 5
  ASSERT_EQ(engine.MainCamera(), camera);
  // A processor may fuse a multiply and an add into one step (arm64 does, as compilers for it do by
  // default), which moves a result by a few float steps; a hundred-thousandth of a cell is a
  // five-hundredth of a pixel here, and nothing the game decides depends on a difference that small.
  constexpr float kTolerance = 1e-5f;
  EXPECT_EQ(camera->ScreenToWorldPoint(eng::Vec2{540, 960}), (eng::Vec3{2.5f, 2.5f, -10}));
  EXPECT_NEAR(camera->ScreenToWorldPoint(eng::Vec2{540, 1920}).y, 7.5f, kTolerance);
  EXPECT_NEAR(camera->ScreenToWorldPoint(eng::Vec2{0, 0}).x, 2.5f - 5 * 1080.0f / 1920.0f, kTolerance);
  const eng::Vec3 world{4.25f, 1.5f, 0};
  const eng::Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
  EXPECT_NEAR(back.x, world.x, kTolerance);
  EXPECT_NEAR(back.y, world.y, kTolerance);
  EXPECT_NEAR(camera->aspect(), 0.5625f, 1e-6);

  camera->gameObject()->tag = "Untagged";
  EXPECT_EQ(engine.MainCamera(), nullptr);
}

class HitTest : public SceneFixture {
 protected:
  // Adds a collider of default size, which the tests below take to be 1 x 1: placed at (1, 1) it
  // covers 0.5 to 1.5 on both axes.
  eng::BoxCollider2D* Box(const char* name, eng::Vec3 at, int layer = 0) {
    eng::GameObject* o = Create(name);
    o->SetPosition(at);
    o->layer = layer;
    return o->AddComponent<eng::BoxCollider2D>();
  }
  eng::Physics2D& physics = engine.GetPhysics();
};

TEST_F(HitTest, APointHitsTheBoxAroundItOnTheAskedLayers) {
  eng::BoxCollider2D* a = Box("a", {1, 1, 0});
  eng::BoxCollider2D* b = Box("b", {3, 1, 0}, 5);
  EXPECT_EQ(physics.OverlapPoint({1.2f, 0.7f}, eng::Physics2D::LayerMask(0)), a);
  EXPECT_EQ(physics.OverlapPoint({1.5f, 1.5f}), a) << "edges count";
  EXPECT_EQ(physics.OverlapPoint({1.51f, 1}), nullptr);
  // The same point misses b under the mask of layer 0 and hits it under the mask of layer 5.
  // LayerMask takes the layer's number, the value that Box stores in the object.
  EXPECT_EQ(physics.OverlapPoint({3, 1}, eng::Physics2D::LayerMask(0)), nullptr);
  EXPECT_EQ(physics.OverlapPoint({3, 1}, eng::Physics2D::LayerMask(5)), b);

  a->gameObject()->SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({1, 1}), nullptr) << "inactive shapes are not hit";
  a->gameObject()->SetActive(true);
  // The object is active again here, so this miss comes from the disabled collider alone.
  a->SetEnabled(false);
  EXPECT_EQ(physics.OverlapPoint({1, 1}), nullptr);
}

TEST_F(HitTest, BoxesFollowOffsetAndScaleOfTheirObjects) {
  eng::GameObject* parent = Create("parent");
  parent->SetLocalScale({2, 1, 1});
  eng::GameObject* o = Create("o", parent);
  auto* box = o->AddComponent<eng::BoxCollider2D>();
  // The parent's scale of 2 applies to the offset as well as the width: the centre moves to x = 2
  // and the box spans 1 to 3, which puts 2.9 inside and 0.9 outside.
  box->offset = {1, 0};
  // Centre (2, 0), half size (1, 0.5).
  EXPECT_EQ(physics.OverlapPoint({2.9f, 0.4f}), box);
  EXPECT_EQ(physics.OverlapPoint({0.9f, 0}), nullptr);
}

TEST_F(HitTest, OverlappingBoxesAnswerInCreationOrderAndDestroyedOnesDrop) {
  eng::BoxCollider2D* first = Box("first", {0, 0, 0});
  eng::BoxCollider2D* second = Box("second", {0, 0, 0});
  EXPECT_EQ(physics.OverlapPoint({0, 0}), first);
  EXPECT_EQ(physics.OverlapPointAll({0, 0}).size(), 2u);
  // Destroy takes the box out of hit tests at once, before the frame that completes the
  // destruction has run.
  engine.Destroy(first->gameObject());
  EXPECT_EQ(physics.OverlapPoint({0, 0}), second) << "pending destruction is not hit";
  StepFrame();
  EXPECT_EQ(physics.OverlapPointAll({0, 0}).size(), 1u);
}

}  // namespace
