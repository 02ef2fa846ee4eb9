// PlatformSpecificTask, DestroyByTime and MonoHandler.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/text.h"
#include "support/destroy_by_time.h"
#include "support/mono_handler.h"
#include "support/platform_specific_task.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

class SmallComponents : public SceneFixture {};

TEST_F(SmallComponents, PlatformTaskShowsOrHidesItsObjectAtStart) {
  struct Case {
    eng::RuntimePlatform platform;
    bool onAndroid;
    bool oniOS;
    bool active;
  };
  // The two flags are opposite in each row, so reading the other platform's flag would give the
  // wrong answer. The desktop row shows that the iOS flag alone does not keep an object visible
  // there.
  for (const Case& c :
       {Case{eng::RuntimePlatform::Android, false, true, false}, Case{eng::RuntimePlatform::Android, true, false, true},
        Case{eng::RuntimePlatform::IPhonePlayer, false, true, true},
        Case{eng::RuntimePlatform::Desktop, false, true, false}}) {
    // Set before the component is built, because the component looks at the platform when it
    // starts.
    engine.GetApp().platform = c.platform;
    PlatformSpecificTask* task = nullptr;
    Build([&] {
      task = Add<PlatformSpecificTask>("button");
      task->currentTask = PlatformSpecific::EnableDisable;
      task->EnableOnAndroid = c.onAndroid;
      task->EnableOniOS = c.oniOS;
    });
    EXPECT_TRUE(task->gameObject()->activeSelf()) << "nothing happens before it starts";
    StepFrame();
    EXPECT_EQ(task->gameObject()->activeSelf(), c.active);
  }
}

TEST_F(SmallComponents, PlatformTaskSetsTheLabelText) {
  eng::Text* label = nullptr;
  Build([&] {
    label = Add<eng::Text>("label");
    auto* task = label->gameObject()->AddComponent<PlatformSpecificTask>();
    task->currentTask = PlatformSpecific::ChangeText;
    // The test chooses no platform; under the fixture's default the Android text is the one shown.
    task->TextOnAndroid = "Google Play";
    task->TextOniOS = "App Store";
  });
  StepFrame();
  EXPECT_EQ(label->text, "Google Play");

  // With nothing configured the task still tries to change a label; it finds none on this object
  // and logs the object's name.
  Add<PlatformSpecificTask>("bare");
  StepFrame();
  EXPECT_TRUE(log.Contains("PlatformSpecificTask on bare has no text label to change."));
}

TEST_F(SmallComponents, DestroyByTimeRemovesItsObjectAfterTheTime) {
  auto* timer = Add<DestroyByTime>("effect");
  EXPECT_FALSE(timer->hideObject);
  EXPECT_FLOAT_EQ(timer->destroyTime, 3);
  StepFrame();  // it first starts here
  // Brackets the default of 3 seconds from both sides: still there at 2.99, gone by 3.01.
  StepSeconds(2.99);
  EXPECT_NE(engine.Find("effect"), nullptr);
  StepSeconds(0.02);
  EXPECT_EQ(engine.Find("effect"), nullptr);
}

TEST_F(SmallComponents, DestroyByTimeHidesItsObjectAfterTheTimeEachTimeItIsShown) {
  DestroyByTime* timer = nullptr;
  Build([&] {
    timer = Add<DestroyByTime>("notice");
    timer->hideObject = true;
  });
  eng::GameObject* notice = timer->gameObject();
  // The second round shows that the object can be shown again: with elapsedTime not back at 0, it
  // would be hidden too early. Each round checks at 2.9 and 3.1 seconds, either side of the
  // default 3.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    notice->SetActive(true);
    StepSeconds(2.9);
    EXPECT_TRUE(notice->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FLOAT_EQ(timer->elapsedTime, 0);
    StepSeconds(5);  // hidden: no fixed-rate steps, nothing counted
    EXPECT_FLOAT_EQ(timer->elapsedTime, 0);
  }
  // The argument true lets the search include inactive objects, which is what the timer is by now.
  EXPECT_EQ(engine.FindObjectOfType<DestroyByTime>(true), timer) << "hidden, never destroyed";
}

class Controller : public MonoHandler {};

TEST_F(SmallComponents, MonoHandlerIsAComponentWithAnEditorHook) {
  Controller* c = Add<Controller>("controller");
  c->GUIEditor();
  // The lookup asks for the base class and has to return the derived object, so other code can
  // find a handler without knowing its own type.
  EXPECT_EQ(c->gameObject()->GetComponent<MonoHandler>(), c);
}

}  // namespace
}  // namespace exitrow
