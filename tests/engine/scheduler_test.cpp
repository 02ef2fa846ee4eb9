// Delayed calls by name, the delay timer and what timers do after a long frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;

namespace {

// Checks the two ways a component delays work: Invoke, which calls an operation registered under a
// name, and Delay, which takes a function and returns a timer id. The operations here record the
// game time of their calls, so cases can tell when a call ran as well as how often. Stepping
// frames of chosen lengths drives the clock, and the long ones show how late calls are treated.
// The two ways differ on inactive objects: a named call still runs, while a Delay is refused or
// dropped.
class Caller : public eng::Component {
 public:
  std::vector<float> pings;  // game time of each call
  std::vector<float> pongs;
  Caller() {
    RegisterOperation("Ping", [this] { pings.push_back(GetEngine().Time()); });
    RegisterOperation("Pong", [this] { pongs.push_back(GetEngine().Time()); });
  }
};

class Scheduling : public SceneFixture {
 protected:
  Caller* caller = Add<Caller>("caller");
};

TEST_F(Scheduling, InvokeCallsTheOperationOnceItsDelayHasPassed) {
  caller->Invoke("Ping", 0.5f);
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  // Four frames reach 0.4, short of the delay; the fifth reaches 0.5 and fires the call in that
  // same frame.
  StepFrames(4, 0.1);
  EXPECT_TRUE(caller->pings.empty());
  StepFrame(0.1);
  ASSERT_THAT(caller->pings, ElementsAre(0.5f));
  EXPECT_FALSE(caller->IsInvoking());
  StepSeconds(2);
  EXPECT_EQ(caller->pings.size(), 1u);
}

TEST_F(Scheduling, CancelInvokeByNameLeavesOtherNames) {
  caller->Invoke("Ping", 0.1f);
  caller->Invoke("Ping", 0.2f);
  caller->Invoke("Pong", 0.1f);
  // Cancelling by name removes both pending calls to Ping, not just the next one.
  caller->CancelInvoke("Ping");
  EXPECT_FALSE(caller->IsInvoking("Ping"));
  EXPECT_TRUE(caller->IsInvoking("Pong"));
  StepSeconds(1);
  EXPECT_TRUE(caller->pings.empty());
  EXPECT_EQ(caller->pongs.size(), 1u);

  caller->Invoke("Ping", 0.1f);
  caller->InvokeRepeating("Pong", 0.1f, 0.1f);
  caller->CancelInvoke();
  StepSeconds(1);
  EXPECT_TRUE(caller->pings.empty());
  // The one call is left over from the first half; the cancelled repeat added none.
  EXPECT_EQ(caller->pongs.size(), 1u);
}

TEST_F(Scheduling, UnknownOperationNameLogsAWarningAndSchedulesNothing) {
  caller->Invoke("Nope", 0.1f);
  EXPECT_TRUE(log.Contains("Invoke: Caller has no operation named \"Nope\"."));
  EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(Scheduling, DelayedCallsRunWhileInactiveAndAreDroppedWithTheirComponent) {
  caller->Invoke("Ping", 0.1f);
  caller->gameObject()->SetActive(false);
  StepSeconds(0.2);
  EXPECT_EQ(caller->pings.size(), 1u);

  caller->Invoke("Ping", 0.1f);
  engine.Destroy(caller->gameObject());
  StepSeconds(0.2);  // dropped, not run on a freed component
  // The component is freed by now, so its ping list cannot be read; the empty queue shows that the
  // call was dropped.
  EXPECT_EQ(engine.GetScheduler().PendingCount(), 0u);
}

TEST_F(Scheduling, ACallScheduledByAFiringCallWaitsForTheNextFrame) {
  int calls = 0;
  caller->RegisterOperation("Again", [&] {
    ++calls;
    // A delay of 0 is already due when it is scheduled. If the same pass picked it up, all three
    // calls would run in the first frame.
    if (calls < 3) caller->Invoke("Again", 0);
  });
  caller->Invoke("Again", 0);
  StepFrame();
  EXPECT_EQ(calls, 1);
  StepFrame();
  EXPECT_EQ(calls, 2);
  StepFrame();
  EXPECT_EQ(calls, 3);
}

TEST_F(Scheduling, ChainedDelaysCountFromTheDueTimeNotTheLateFrame) {
  // Shown at 0: a step 0.04 s later, which schedules one 0.06 s after that (at 0.10).
  std::vector<float> at;
  caller->Delay(0.04f, [&] {
    at.push_back(Now());
    caller->Delay(0.06f, [&] { at.push_back(Now()); });
  });
  // The first call is due at 0.04 and runs in the frame at 0.05. The second is due at 0.04 + 0.06
  // = 0.10; counted from the late frame it would be due at 0.11 and run at 0.15.
  StepSeconds(0.2, 0.05);
  EXPECT_THAT(at, ElementsAre(0.05f, 0.10f));
}

TEST_F(Scheduling, AfterOneLongFrameATimerFiresOnceAndARepeatKeepsItsCadence) {
  // A one-shot fires once, late; a repeat every second fires once in the long frame, its missed
  // repeats are dropped, and it goes on at whole seconds.
  caller->Invoke("Ping", 0.5f);
  caller->InvokeRepeating("Pong", 1.0f, 1.0f);
  // The repeat was due at 1, 2 and 3 within this frame. It fires once, and its next due time is 4,
  // not 3.5 + 1 = 4.5.
  StepFrame(3.5);
  EXPECT_THAT(caller->pings, ElementsAre(3.5f));
  EXPECT_THAT(caller->pongs, ElementsAre(3.5f));
  StepSeconds(0.4, 0.1);  // to 3.9
  EXPECT_EQ(caller->pongs.size(), 1u);
  StepSeconds(1.2, 0.1);  // to 5.1: due at 4 and 5
  EXPECT_THAT(caller->pongs, ElementsAre(3.5f, 4.0f, 5.0f));
}

TEST_F(Scheduling, AChainOfShortWaitsCatchesUpOneStepPerFrameAfterALongFrame) {
  std::vector<float> at;
  // The function captures itself and the list by reference, so both must outlive the last timer.
  // The size check ends the chain after four runs.
  std::function<void()> tick = [&] {
    at.push_back(Now());
    if (at.size() < 4) caller->Delay(0.1f, tick);
  };
  caller->Delay(0.1f, tick);
  StepFrame(1.0);   // due at 0.1: fires once; the next is due at 0.2, already past
  StepFrame(0.01);  // 0.2
  StepFrame(0.01);  // 0.3
  StepFrame(0.01);  // 0.4
  EXPECT_THAT(at, ElementsAre(1.0f, 1.01f, 1.02f, 1.03f));
}

TEST_F(Scheduling, DelayTimerIsNotStartedForAnInactiveComponent) {
  int runs = 0;
  caller->SetEnabled(false);
  // An id of 0 means that no timer was started. Enabling the component later does not bring the
  // call back, as the final count shows.
  EXPECT_EQ(caller->Delay(0.1f, [&] { ++runs; }), 0u);
  caller->SetEnabled(true);
  caller->gameObject()->SetActive(false);
  EXPECT_EQ(caller->Delay(0.1f, [&] { ++runs; }), 0u);
  StepSeconds(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(Scheduling, DelayTimerIsDroppedWhenItsObjectIsDeactivatedOrDestroyedOrCancelled) {
  int runs = 0;
  caller->Delay(0.1f, [&] { ++runs; });
  // Being inactive for a moment is enough: the timer is dropped at deactivation, and reactivating
  // before the due time does not restore it.
  caller->gameObject()->SetActive(false);
  caller->gameObject()->SetActive(true);
  StepSeconds(0.5);
  EXPECT_EQ(runs, 0);

  const eng::TimerId id = caller->Delay(0.1f, [&] { ++runs; });
  caller->CancelDelay(id);
  StepSeconds(0.5);
  EXPECT_EQ(runs, 0);

  // Disabling the component alone keeps it, as it keeps a stepwise sequence.
  caller->Delay(0.1f, [&] { ++runs; });
  caller->SetEnabled(false);
  StepSeconds(0.5);
  EXPECT_EQ(runs, 1);

  // The component has to be enabled again first, since Delay starts nothing on a disabled one and
  // the destruction check would then prove nothing.
  caller->SetEnabled(true);
  caller->Delay(0.1f, [&] { ++runs; });
  engine.Destroy(caller->gameObject());
  StepSeconds(0.5);
  EXPECT_EQ(runs, 1);
}

TEST_F(Scheduling, GameClockTimersFollowTheTimeScale) {
  int runs = 0;
  caller->Delay(1.0f, [&] { ++runs; });
  engine.SetTimeScale(0);
  StepSeconds(5);
  EXPECT_EQ(runs, 0);
  engine.SetTimeScale(2);
  // At scale 2 these four frames add 0.8 of game time to the 0 gathered while stopped; the next
  // 0.1 brings it to 1.0 and fires the timer.
  StepSeconds(0.4, 0.1);
  EXPECT_EQ(runs, 0);
  StepFrame(0.1);
  EXPECT_EQ(runs, 1);
}

TEST_F(Scheduling, DestroyAfterADelay) {
  eng::GameObject* target = Create("target");
  engine.Destroy(target, 1.0f);
  // Nine frames leave the object in place, and the tenth reaches the full second and removes it
  // within that frame.
  StepSeconds(0.9, 0.1);
  EXPECT_NE(engine.Find("target"), nullptr);
  StepFrame(0.1);
  EXPECT_EQ(engine.Find("target"), nullptr);
}

}  // namespace
