// The order of one frame, as written at the top of engine/engine.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;

namespace {

class FrameOrder : public SceneFixture {
 protected:
  Journal journal;
};

eng::Coroutine WaitThenNote(Journal& journal) {
  co_await eng::NextFrame{};
  journal.push_back("sequence.NextFrame");
  co_await eng::EndOfFrame{};
  journal.push_back("sequence.EndOfFrame");
}

TEST_F(FrameOrder, OneFrameRunsItsStepsInTheWrittenOrder) {
  Spy* old = Add<Spy>("old", nullptr, journal, "old");
  eng::GameObject* doomed = Create("doomed");
  doomed->AddComponent<Spy>(journal, "doomed");
  engine.RegisterScene(1, "Next", [&](eng::Engine&, eng::Scene&) { journal.push_back("scene.Build"); });
  old->RegisterOperation("Call", [&] { journal.push_back("old.Invoke"); });
  StepFrame();
  journal.clear();

  // Everything below is due in the next frame.
  PressWorld({1, 1});
  engine.MainThread().Post(
      [&] { journal.push_back(engine.GetInput().GetPrimaryDown() ? "completion(pointer down)" : "completion"); });
  old->Invoke("Call", 0);
  old->StartCoroutine(WaitThenNote(journal));
  Add<Spy>("fresh", nullptr, journal, "fresh");
  journal.clear();  // fresh.Awake/OnEnable ran at once
  engine.GetTweens().Move(old->gameObject(), {1, 0, 0}, 0).OnComplete([&] { journal.push_back("tween.Complete"); });
  old->onUpdate = [&] {
    old->onUpdate = nullptr;
    engine.Destroy(doomed);
    engine.LoadSceneAsync(1);
  };
  StepFrame(0.02);
  // doomed misses its Update: old destroyed it earlier in the same step.
  EXPECT_THAT(journal,
              ElementsAre("completion(pointer down)", "old.Invoke", "sequence.NextFrame", "fresh.Start",
                          "old.FixedUpdate", "doomed.FixedUpdate", "fresh.FixedUpdate", "old.Update", "fresh.Update",
                          "tween.Complete", "sequence.EndOfFrame", "doomed.OnDisable", "doomed.OnDestroy"));

  // The load asked for during that frame completes at the end of this one, destroying the old scene.
  journal.clear();
  StepFrame(0.001);
  EXPECT_THAT(journal, ElementsAre("old.Update", "fresh.Update", "old.OnDisable", "old.OnDestroy", "fresh.OnDisable",
                                   "fresh.OnDestroy", "scene.Build"));
}

TEST_F(FrameOrder, ClocksAdvanceAtTheStartOfTheFrame) {
  Spy* a = Add<Spy>("a", nullptr, journal, "a");
  float seenTime = -1;
  float seenDelta = -1;
  a->onUpdate = [&] {
    seenTime = engine.Time();
    seenDelta = engine.DeltaTime();
  };
  StepFrame(0.25);
  EXPECT_FLOAT_EQ(seenTime, 0.25f);
  EXPECT_FLOAT_EQ(seenDelta, 0.25f);
  EXPECT_EQ(engine.FrameCount(), 1);

  engine.SetTimeScale(0.5f);
  StepFrame(0.5);
  EXPECT_FLOAT_EQ(seenTime, 0.5f);
  EXPECT_FLOAT_EQ(seenDelta, 0.25f);
  EXPECT_FLOAT_EQ(engine.UnscaledTime(), 0.75f);
  EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), 0.5f);

  engine.SetTimeScale(-3);
  EXPECT_EQ(engine.TimeScale(), 0);
  StepFrame(-1);  // a negative elapsed time counts as none
  EXPECT_FLOAT_EQ(engine.UnscaledTime(), 0.75f);
  EXPECT_EQ(engine.FrameCount(), 3);
}

TEST_F(FrameOrder, FrameTimesAddUpExactly) {
  // Ten frames of 0.1 s reach a 1 s timer exactly, although 0.1 has no exact binary form.
  Spy* a = Add<Spy>("a", nullptr, journal, "a");
  bool fired = false;
  a->Delay(1.0f, [&] { fired = true; });
  StepFrames(9, 0.1);
  EXPECT_FALSE(fired);
  StepFrame(0.1);
  EXPECT_TRUE(fired);
}

}  // namespace
