// Stepwise sequences: their waits, and when they stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts how many of its kind are alive, to see a stopped sequence's locals go.
struct Guard {
  // The guard is a local of a coroutine body, so it lives in the coroutine's frame: the count
  // drops when the body ends and also when a suspended sequence is destroyed. The counter is held
  // by reference and must outlive that frame.
  explicit Guard(int& alive) : alive_(alive) { ++alive_; }
  ~Guard() { --alive_; }
  int& alive_;
};

class Sequencer : public eng::Component {
 public:
  // What an entry means depends on the sequence: Stars notes game time, Frames the frame count,
  // HideSelfThenContinue plain markers and Realtime unscaled time.
  std::vector<float> steps;  // game time of each step
  int alive = 0;

  // As a win popup shows its stars: one every 0.35 s.
  eng::Coroutine Stars(int count) {
    Guard guard(alive);
    for (int i = 0; i < count; ++i) {
      co_await eng::WaitForSeconds(0.35f);
      steps.push_back(GetEngine().Time());
    }
  }
  eng::Coroutine Frames(int count) {
    Guard guard(alive);
    for (int i = 0; i < count; ++i) {
      // Noted before the wait, so the first entry appears inside StartCoroutine, and one more
      // frame is needed after the last entry to leave the loop and release the guard.
      steps.push_back(static_cast<float>(GetEngine().FrameCount()));
      co_await eng::NextFrame{};
    }
  }
  eng::Coroutine HideSelfThenContinue() {
    Guard guard(alive);
    steps.push_back(1);
    gameObject()->SetActive(false);
    steps.push_back(2);  // the current segment runs to its next wait
    co_await eng::NextFrame{};
    steps.push_back(3);
  }
  eng::Coroutine Throws() {
    // Waiting first moves the throw out of StartCoroutine and into a later frame's resume.
    co_await eng::NextFrame{};
    throw std::runtime_error("bad step");
  }
  eng::Coroutine Realtime() {
    co_await eng::WaitForSecondsRealtime(1.0f);
    steps.push_back(GetEngine().UnscaledTime());
  }
};

class Sequences : public SceneFixture {
 protected:
  Sequencer* seq = Add<Sequencer>("seq");
};

TEST_F(Sequences, WaitsForSecondsKeepTheirTimelineWhateverTheFrameLength) {
  // 0.35 is not a multiple of 0.1, so at that length the steps land at 0.4, 0.7 and 1.1. Waits
  // counted from the frame that resumed them would drift to 0.4, 0.8 and 1.2, and the last breaks
  // its limit of 1.15.
  for (double dt : {0.05, 0.1, 1.0 / 60}) {
    SCOPED_TRACE(dt);
    seq->steps.clear();
    // The clock runs on from one pass to the next, so times are measured from here.
    const float start = Now();
    seq->StartCoroutine(seq->Stars(3));
    StepSeconds(1.2, dt);
    ASSERT_EQ(seq->steps.size(), 3u);
    // Each step lands in the first frame at or after 0.35, 0.70, 1.05 s.
    for (int i = 0; i < 3; ++i) {
      const float due = 0.35f * static_cast<float>(i + 1);
      EXPECT_GE(seq->steps[i] - start, due - 1e-4f);
      EXPECT_LT(seq->steps[i] - start, due + static_cast<float>(dt) + 1e-4f);
    }
  }
  EXPECT_EQ(seq->alive, 0);
}

TEST_F(Sequences, FirstSegmentRunsAtOnceAndNextFrameWaitsOneFrame) {
  StepFrame();
  seq->StartCoroutine(seq->Frames(3));
  EXPECT_THAT(seq->steps, ElementsAre(1.0f));
  StepFrame();
  StepFrame();
  EXPECT_THAT(seq->steps, ElementsAre(1.0f, 2.0f, 3.0f));
  StepFrame();
  EXPECT_EQ(seq->alive, 0);
}

TEST_F(Sequences, NextFrameIsNotHeldBackByATimeScaleOfZero) {
  engine.SetTimeScale(0);
  seq->StartCoroutine(seq->Frames(3));
  StepFrames(2);
  EXPECT_EQ(seq->steps.size(), 3u);
}

TEST_F(Sequences, RealtimeWaitsIgnoreTheTimeScale) {
  engine.SetTimeScale(0);
  seq->StartCoroutine(seq->Realtime());
  // Quarter seconds add up exactly in binary, which allows the exact comparison with 1.0.
  StepSeconds(1, 0.25);
  EXPECT_THAT(seq->steps, ElementsAre(1.0f));
}

TEST_F(Sequences, DeactivatingTheObjectStopsItsSequencesForGood) {
  seq->StartCoroutine(seq->Stars(3));
  // Past the first wait (0.35) but short of the second (0.70), so the sequence is suspended with
  // its guard alive.
  StepSeconds(0.4, 0.05);
  ASSERT_EQ(seq->steps.size(), 1u);
  seq->gameObject()->SetActive(false);
  EXPECT_EQ(seq->alive, 0) << "locals destroyed at once";
  seq->gameObject()->SetActive(true);
  StepSeconds(2);
  EXPECT_EQ(seq->steps.size(), 1u);
}

TEST_F(Sequences, DeactivatingAnAncestorStopsThemToo) {
  eng::GameObject* parent = Create("parent");
  seq->gameObject()->SetParent(parent);
  seq->StartCoroutine(seq->Stars(3));
  parent->SetActive(false);
  // No frame runs between the two calls, so the stop has to happen within SetActive(false) itself.
  parent->SetActive(true);
  StepSeconds(2);
  EXPECT_THAT(seq->steps, IsEmpty());
}

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  seq->StartCoroutine(seq->HideSelfThenContinue());
  EXPECT_THAT(seq->steps, ElementsAre(1.0f, 2.0f));
  // Checked before any frame is stepped: the locals are already gone when StartCoroutine returns.
  EXPECT_EQ(seq->alive, 0);
  seq->gameObject()->SetActive(true);
  StepFrames(3);
  EXPECT_THAT(seq->steps, ElementsAre(1.0f, 2.0f));
}

TEST_F(Sequences, DestroyingTheObjectStopsThem) {
  seq->StartCoroutine(seq->Frames(100));
  StepFrame();
  engine.Destroy(seq->gameObject());
  StepFrame();
  EXPECT_EQ(engine.GetScheduler().PendingCount(), 0u);
}

TEST_F(Sequences, StopCoroutineStopsOnlyThatOne) {
  const eng::CoroutineId stars = seq->StartCoroutine(seq->Stars(3));
  seq->StartCoroutine(seq->Frames(2));
  // Drops the entry Frames made on starting. Had Stars survived, its three steps would fall within
  // the 1.5 s and make four entries.
  seq->steps.clear();
  seq->StopCoroutine(stars);
  StepSeconds(1.5);
  EXPECT_EQ(seq->steps.size(), 1u);  // the second frame of Frames
  EXPECT_EQ(seq->alive, 0);
}

TEST_F(Sequences, NotStartedOnAnInactiveObject) {
  seq->gameObject()->SetActive(false);
  // An id of 0 means that nothing was started; the body never runs, so no step is noted.
  EXPECT_EQ(seq->StartCoroutine(seq->Frames(3)), 0u);
  EXPECT_THAT(seq->steps, IsEmpty());
  EXPECT_EQ(seq->alive, 0);
}

TEST_F(Sequences, AnExceptionEndsTheSequenceWithAnErrorLine) {
  ExpectErrorLog("A stepwise sequence stopped on an exception");
  seq->StartCoroutine(seq->Throws());
  StepFrames(2);
  EXPECT_TRUE(log.Contains("A stepwise sequence stopped on an exception: bad step"));
  EXPECT_EQ(engine.GetScheduler().PendingCount(), 0u);
}

}  // namespace
