#include "engine/ease_into_place.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "testing/scene_fixture.h"

namespace {

class EaseIntoPlaceTest : public SceneFixture {
 protected:
  void SetUp() override {
    block = Create("Block");
    picture = Create("Picture", block);
    picture->SetLocalPosition({0.5f, 0, 0});
    ease = picture->AddComponent<eng::EaseIntoPlace>();
    StepFrame();
  }
  float PictureX() const { return picture->Position().x; }

  eng::GameObject* block = nullptr;
  eng::GameObject* picture = nullptr;
  eng::EaseIntoPlace* ease = nullptr;
};

// A snap of less than a cell: the picture starts where it was and glides in, ending exactly at rest.
TEST_F(EaseIntoPlaceTest, ASmallJumpIsEasedAndEndsExactlyInPlace) {
  block->SetPosition({0.4f, 0, 0});
  StepFrame();
  EXPECT_LT(PictureX(), 0.5f + 0.4f * 0.75f) << "most of the way still to go";
  EXPECT_GT(PictureX(), 0.5f);
  float last = PictureX();
  for (int i = 0; i < 10; ++i) {
    StepFrame();
    EXPECT_GE(PictureX(), last) << "never back the other way";
    last = PictureX();
  }
  StepSeconds(0.5);
  EXPECT_EQ(picture->LocalPosition(), (eng::Vec3{0.5f, 0, 0}));
}

// A set-up or an undo that carries the block across the board is followed at once, and a picture
// hidden mid-glide comes back at rest.
TEST_F(EaseIntoPlaceTest, ALargeJumpIsFollowedAtOnceAndHidingPutsItInPlace) {
  block->SetPosition({3, 0, 0});
  StepFrame();
  EXPECT_FLOAT_EQ(PictureX(), 3.5f);
  block->SetPosition({3.4f, 0, 0});
  StepFrame();
  ASSERT_NE(picture->LocalPosition().x, 0.5f);
  picture->SetActive(false);
  EXPECT_EQ(picture->LocalPosition(), (eng::Vec3{0.5f, 0, 0}));
  picture->SetActive(true);
  StepFrame();
  EXPECT_FLOAT_EQ(PictureX(), 3.9f);
}

}  // namespace
