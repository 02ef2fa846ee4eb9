// The lifecycle contract of engine/engine.h, pinned with spy components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Lifecycle : public SceneFixture {
 protected:
  // The spy gets the fixture's journal and writes its hooks there as "label.Hook". Spies share one
  // journal, so the order between objects can be checked too.
  Spy* MakeSpy(const std::string& label, eng::GameObject* parent = nullptr) {
    return Add<Spy>(label, parent, journal, label);
  }
  // Hands over the entries so far and leaves the journal empty, so each expectation sees just what
  // happened since the last Take. The journal object itself stays in place for the spies that
  // write to it.
  Journal Take() { return std::exchange(journal, {}); }
  Journal journal;
};

TEST_F(Lifecycle, HooksOfOneLifeRunInContractOrder) {
  Spy* a = MakeSpy("a");
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

  StepFrame(0.01);  // shorter than a fixed step: no FixedUpdate yet
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update"));
  StepFrame(0.015);  // 0.025 s accumulated: one fixed step, before the per-frame step
  EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update"));

  // Destroying the object from its own Update lets that Update finish; the closing hooks follow at
  // the end of the same frame.
  a->onUpdate = [&] { engine.Destroy(a->gameObject()); };
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.OnDisable", "a.OnDestroy"));
  // Long enough for a fixed step, so the empty journal shows that FixedUpdate has stopped as well
  // as Update.
  StepFrame(0.02);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Spy* a = MakeSpy("a");
  // Frames of 0.001 s stay far below the 0.02 s fixed step, which keeps FixedUpdate out of the
  // expected lists.
  StepFrame(0.001);
  Take();
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    MakeSpy("b");
  };
  StepFrame(0.001);
  // Awake and OnEnable run while the component is being added. Start has to wait, as this frame's
  // start step is already over.
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Awake", "b.OnEnable"));
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Update", "b.Update"));
}

TEST_F(Lifecycle, ComponentCreatedBeforeTheFirstRunStepStartsInThatFrame) {
  // Made by a timer (step 3): it starts in step 4 and runs its Update in the same frame.
  Spy* a = MakeSpy("a");
  a->RegisterOperation("Make", [&] { MakeSpy("b"); });
  StepFrame(0.001);
  Take();
  a->Invoke("Make", 0);
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update"));
}

TEST_F(Lifecycle, EnableAndDisableDuringAFrameTakeEffectAtOnce) {
  Spy* a = MakeSpy("a");
  Spy* b = MakeSpy("b");
  Spy* c = MakeSpy("c");
  // c is switched off before its first frame: it has its OnEnable and OnDisable, but no Start.
  c->SetEnabled(false);
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable",
                                  "c.OnDisable", "a.Start", "b.Start", "a.Update", "b.Update"));

  // a disables b, later in the update order: b's OnDisable runs at once and b misses this Update.
  // a enables c, which has never started: OnEnable now, Start next frame.
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    b->SetEnabled(false);
    c->SetEnabled(true);
  };
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.OnDisable", "c.OnEnable"));
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("c.Start", "a.Update", "c.Update"));
}

TEST_F(Lifecycle, DestroyDuringUpdateSkipsTheRestOfTheFrameAndFreesAtItsEnd) {
  Spy* a = MakeSpy("a");
  Spy* b = MakeSpy("b");
  StepFrame(0.001);
  Take();
  // The Ref turns false once b is freed, which the raw pointer b cannot show.
  eng::Ref<Spy> ref(b);
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    engine.Destroy(b->gameObject());
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    EXPECT_EQ(engine.Find("b"), nullptr) << "but no longer found";
    EXPECT_EQ(engine.FindObjectOfType<Spy>(), a);
  };
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.ObjectCount(), 2u);  // the camera and a
}

TEST_F(Lifecycle, AnObjectCanDestroyItselfAndItsChildrenGoFirst) {
  Spy* parent = MakeSpy("parent");
  MakeSpy("child", parent->gameObject());
  StepFrame(0.001);
  Take();
  // Only the parent is destroyed by name. The child completes both of its closing hooks before the
  // parent's OnDisable, the reverse of the parent-first order used when a tree is deactivated.
  parent->onUpdate = [&] { engine.Destroy(parent->gameObject()); };
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("parent.Update", "child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                  "parent.OnDestroy"));
}

TEST_F(Lifecycle, OnDestroyMayDestroyMoreInTheSameFrame) {
  Spy* a = MakeSpy("a");
  Spy* b = MakeSpy("b");
  a->onDestroy = [&] { engine.Destroy(b->gameObject()); };
  engine.Destroy(a->gameObject());
  StepFrame(0.001);
  // a was destroyed before the frame, so it never starts; b goes in the same end-of-frame step.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.Start", "b.Update",
                                  "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  Spy* a = MakeSpy("a");
  Spy* b = a->gameObject()->AddComponent<Spy>(journal, "b");
  engine.Destroy(a);
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.Start", "b.Update",
                                  "a.OnDisable", "a.OnDestroy"));
  // a was added first and would have been the match, so finding b shows that a has left the
  // object.
  EXPECT_EQ(b->gameObject()->GetComponent<Spy>(), b);
}

TEST_F(Lifecycle, BuildScopeRunsHooksAfterTheTreeExistsWithItsSettings) {
  int seenInAwake = 0;
  // Inside Build the hooks are held back, then run in creation order when the function returns.
  // Outside it they run during AddComponent, too early to see settings made afterwards.
  Build([&] {
    Spy* a = MakeSpy("a");
    // The hook runs after this function has returned, so the local pointer `a` is captured by
    // value; a reference to it would dangle.
    a->onAwake = [&seenInAwake, a] { seenInAwake = a->gameObject()->layer; };
    a->gameObject()->layer = 5;  // a setting filled in after AddComponent
    eng::GameObject* hidden = Create("hidden");
    hidden->SetActive(false);
    MakeSpy("b", hidden);
    EXPECT_THAT(journal, IsEmpty());
  });
  EXPECT_EQ(seenInAwake, 5);
  // Awake runs for the inactive one too; OnEnable only for the active one.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake"));
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update"));
}

TEST_F(Lifecycle, ActivationReachesTheSubtreeParentFirstAndStartsWaitForIt) {
  Spy* root = MakeSpy("root");
  Spy* child = MakeSpy("child", root->gameObject());
  MakeSpy("grandchild", child->gameObject());
  StepFrame(0.001);
  Take();

  root->gameObject()->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("root.OnDisable", "child.OnDisable", "grandchild.OnDisable"));
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_TRUE(child->gameObject()->activeSelf());

  // A child switched off on its own stays off when its parent comes back.
  child->gameObject()->SetActive(false);
  // The grandchild stays silent too: it is active itself, but its parent is still off.
  root->gameObject()->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("root.OnEnable"));
  // Only Update is recorded, with no second Start: a component starts once, however often it is
  // switched off and on.
  StepFrame(0.001);
  EXPECT_THAT(Take(), ElementsAre("root.Update"));
  child->gameObject()->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child.OnEnable", "grandchild.OnEnable"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  Spy* a = MakeSpy("a");
  eng::GameObject* off = Create("off");
  off->SetActive(false);
  Take();
  // The object's own active flag is not touched; the new parent alone decides, and moving back to
  // the top level undoes it.
  a->gameObject()->SetParent(off);
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
  a->gameObject()->SetParent(nullptr);
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
}

TEST_F(Lifecycle, PauseReachesActiveEnabledComponentsOncePerChange) {
  MakeSpy("a");
  Spy* b = MakeSpy("b");
  b->SetEnabled(false);
  Take();
  engine.SetApplicationPaused(true);
  // Repeats the current state, so it adds no entry. b is disabled and hears neither change.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_THAT(Take(), ElementsAre("a.Pause", "a.Resume"));
  EXPECT_FALSE(engine.GetApp().isPaused());
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedGameTimeUpToACap) {
  Spy* a = MakeSpy("a");
  float seen = 0;
  // Within a fixed step DeltaTime gives the step's length, 0.02, and not the 0.05 s of the frame.
  a->onFixedUpdate = [&] { seen = engine.DeltaTime(); };
  StepFrame(0.05);  // 2 steps, 0.01 s left over
  EXPECT_EQ(a->fixedUpdates, 2);
  EXPECT_FLOAT_EQ(seen, 0.02f);
  StepFrame(0.05);  // 0.06 s: 3 steps
  EXPECT_EQ(a->fixedUpdates, 5);
  engine.SetTimeScale(0);
  // At time scale 0 a whole second adds no game time, so no fixed step becomes due.
  StepFrame(1);
  EXPECT_EQ(a->fixedUpdates, 5);
  engine.SetTimeScale(1);
  // Ten seconds would be 500 steps of 0.02 s. The short frame after it shows that the surplus is
  // not carried over.
  StepFrame(10);  // capped, the rest dropped
  EXPECT_EQ(a->fixedUpdates, 5 + engine.maxFixedStepsPerFrame);
  StepFrame(0.001);
  EXPECT_EQ(a->fixedUpdates, 5 + engine.maxFixedStepsPerFrame);
}

TEST(LifecycleTeardown, EngineTeardownDestroysEveryObjectIncludingSurvivors) {
  // Declared outside the block because the spies still write to it while the engine is being torn
  // down.
  Journal journal;
  {
    eng::Engine engine;
    eng::GameObject* kept = engine.CreateObject("kept");
    kept->AddComponent<Spy>(journal, "kept");
    // Surviving a scene load does not spare an object from teardown.
    engine.DontDestroyOnLoad(kept);
    engine.CreateObject("plain")->AddComponent<Spy>(journal, "plain");
    engine.Step(0.01);
    journal.clear();
  }
  EXPECT_THAT(journal, ElementsAre("kept.OnDisable", "kept.OnDestroy", "plain.OnDisable", "plain.OnDestroy"));
}

// A plain TEST, since the scene fixture has an engine of its own and Current would not start out
// null. Engines nest: when the inner one ends, the outer one is current again.
TEST(LifecycleTeardown, CurrentEngineFollowsConstructionAndTeardown) {
  EXPECT_EQ(eng::Engine::Current(), nullptr);
  {
    eng::Engine outer;
    EXPECT_EQ(eng::Engine::Current(), &outer);
    {
      eng::Engine inner;
      EXPECT_EQ(eng::Engine::Current(), &inner);
    }
    EXPECT_EQ(eng::Engine::Current(), &outer);
  }
  EXPECT_EQ(eng::Engine::Current(), nullptr);
}

}  // namespace
