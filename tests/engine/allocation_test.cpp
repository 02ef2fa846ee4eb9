// A steady-state frame allocates nothing on the heap. This binary counts every operator new, so a
// change that allocates per frame (a std::function copy, a vector grown each frame) fails here.
#include <gtest/gtest.h>

#include "engine/box_collider_2d.h"
#include "engine/engine.h"
#include "engine/hint_hand.h"
#include "testing/allocation_counter.h"
#include "testing/scene_fixture.h"

namespace {

// Busy in every way a game frame is: a per-frame and a fixed-rate step that read input, the camera
// and the hit test, a repeating delayed call, a looping sequence and a delay timer re-armed from its
// own callback, and a looping tween.
class Busy : public eng::Component {
 public:
  int ticks = 0;
  void Awake() override {
    RegisterOperation("Tick", [this] { ++ticks; });
  }
  void Start() override {
    InvokeRepeating("Tick", 0.1f, 0.1f);
    StartCoroutine(Loop());
    Rearm();
  }
  void Update() override {
    eng::Engine& e = GetEngine();
    const eng::Vec3 p = e.MainCamera()->ScreenToWorldPoint(e.GetInput().pointerPosition());
    if (e.GetPhysics().OverlapPoint(p.XY(), eng::Physics2D::LayerMask(0)) != nullptr) ++ticks;
    gameObject()->SetPosition(gameObject()->Position() + eng::Vec3{0, 0, 0.001f});
  }
  void FixedUpdate() override { ++ticks; }

 private:
  void Rearm() {
    Delay(0.05f, [this] { Rearm(); });
  }
  eng::Coroutine Loop() {
    for (;;) {
      co_await eng::WaitForSeconds(0.2f);
      co_await eng::NextFrame{};
      co_await eng::EndOfFrame{};
    }
  }
};

class Allocations : public SceneFixture {};

TEST_F(Allocations, SteadyStateFramesAllocateNothing) {
  for (int i = 0; i < 50; ++i) {
    eng::GameObject* o = Create("busy");
    o->SetPosition({static_cast<float>(i % 6), static_cast<float>(i / 6 % 6), 0});
    o->AddComponent<Busy>();
    o->AddComponent<eng::BoxCollider2D>();
  }
  auto* hand = Add<eng::HintHand>("hand");
  hand->Activate({0, 0, 0}, {3, 3, 0});
  eng::GameObject* button = Create("button");
  engine.GetTweens()
      .Sequence(button)
      .AppendScale(eng::Vec3::One(2), 0.5f)
      .AppendScale(eng::Vec3::One(1), 0.5f)
      .SetLoops(-1);
  PressWorld({2, 2});
  StepSeconds(2);  // warm up: every list reaches its working size

  const AllocationCounter allocations;
  for (int i = 0; i < 300; ++i) {
    if (i % 30 == 0) PressWorld({1, 1});
    if (i % 30 == 15) ReleaseWorld({1, 1});
    StepFrame();
  }
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_GT(engine.FindObjectOfType<Busy>()->ticks, 100);
}

}  // namespace
