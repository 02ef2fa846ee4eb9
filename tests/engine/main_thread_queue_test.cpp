// Completions from workers reach the main thread at the start of a frame, and never a dead owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;

namespace {

class Receiver : public eng::Component {
 public:
  std::vector<int> received;
};

class Completions : public SceneFixture {};

TEST_F(Completions, WorkersPostAndTheNextFrameRunsThemInOrder) {
  Receiver* r = Add<Receiver>("receiver");
  const eng::WeakLifetime owner = r->Lifetime();  // taken on the main thread
  std::thread worker([&, owner] {
    for (int i = 0; i < 100; ++i) engine.MainThread().Post(owner, [r, i] { r->received.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(r->received.empty());
  EXPECT_EQ(engine.MainThread().PendingCount(), 100u);
  StepFrame();
  ASSERT_EQ(r->received.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r->received[static_cast<size_t>(i)], i);
}

TEST_F(Completions, ACompletionForADestroyedOwnerIsDroppedNotRun) {
  Receiver* gone = Add<Receiver>("gone");
  Receiver* kept = Add<Receiver>("kept");
  const eng::WeakLifetime goneLife = gone->Lifetime();
  const eng::WeakLifetime keptLife = kept->Lifetime();
  int ranForGone = 0;

  // Destroy is deferred to the end of the frame, so a completion drained in that frame still runs.
  std::thread first([&] { engine.MainThread().Post(goneLife, [&] { ++ranForGone; }); });
  first.join();
  engine.Destroy(gone->gameObject());
  StepFrame();
  EXPECT_EQ(ranForGone, 1);

  // Once it is gone, its completions are dropped; other owners' still run.
  std::thread second([&] {
    engine.MainThread().Post(goneLife, [&] { ++ranForGone; });
    engine.MainThread().Post(keptLife, [kept] { kept->received.push_back(1); });
  });
  second.join();
  StepFrame();
  EXPECT_EQ(ranForGone, 1);
  EXPECT_THAT(kept->received, ElementsAre(1));
}

TEST_F(Completions, OwnerDestroyedBetweenPostAndDrainIsDropped) {
  Receiver* r = Add<Receiver>("receiver");
  bool ran = false;
  engine.MainThread().Post(r->Lifetime(), [&] { ran = true; });
  engine.DestroyImmediate(r->gameObject());
  StepFrame();
  EXPECT_FALSE(ran);
}

TEST_F(Completions, PostsMadeWhileDrainingWaitForTheNextFrame) {
  std::vector<int64_t> frames;
  engine.MainThread().Post([&] {
    frames.push_back(engine.FrameCount());
    engine.MainThread().Post([&] { frames.push_back(engine.FrameCount()); });
  });
  StepFrame();
  EXPECT_THAT(frames, ElementsAre(1));
  StepFrame();
  EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(Completions, CompletionsSeeTheFramesInput) {
  bool sawDown = false;
  PressWorld({0, 0});
  engine.MainThread().Post([&] { sawDown = engine.GetInput().GetPrimaryDown(); });
  StepFrame();
  EXPECT_TRUE(sawDown);
}

}  // namespace
