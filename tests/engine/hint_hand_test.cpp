/*
 * Steps a hint hand through a glide, a rest and the start of the next glide, then checks that
 * deactivating it hides its object and stops the motion.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/hint_hand.h"
#include "testing/scene_fixture.h"

namespace {

class Hand : public SceneFixture {
 protected:
  eng::HintHand* hand = Add<eng::HintHand>("hand");
};

TEST_F(Hand, GlidesFromTheFirstPointToTheSecondOverAndOver) {
  hand->gameObject()->SetActive(false);
  hand->glideSeconds = 1;
  hand->restSeconds = 0.5f;
  hand->Activate({1, 1, 0}, {3, 1, 0});
  EXPECT_TRUE(hand->gameObject()->activeSelf());
  EXPECT_EQ(hand->gameObject()->Position(), (eng::Vec3{1, 1, 0}));
  StepSeconds(0.5, 0.05);
  EXPECT_NEAR(hand->gameObject()->Position().x, 2, 1e-3);  // halfway with an in-out ease
  // 0.5 + 0.75 = 1.25 s in all: past the 1 s glide and inside the rest, which lasts until 1.5 s.
  StepSeconds(0.75, 0.05);
  EXPECT_NEAR(hand->gameObject()->Position().x, 3, 1e-3);  // resting at the target
  StepSeconds(0.3, 0.05);                                  // 1.55 s: 0.05 s into the second glide
  EXPECT_LT(hand->gameObject()->Position().x, 1.1f);
  hand->Deactivate();
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_FALSE(hand->IsGliding());
}

}  // namespace
