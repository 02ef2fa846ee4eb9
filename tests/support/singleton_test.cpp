/*
 * Exercises two ways to keep one instance of a component: one whose first copy outlives scene
 * loads while later copies are removed, and one that lives with its scene and merely warns about a
 * second copy. The fixture registers two scenes that each bring a numbered app-wide copy, so a
 * test can tell which one survived. Both kinds also enter a count by type name, which has to fall
 * again when their objects are destroyed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/engine.h"
#include "support/singleton.h"
#include "support/singleton_census.h"
#include "support/singleton_component.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

class AppWide : public Singleton<AppWide> {
 public:
  int copy = 0;
};

class Screens : public SingletonComponent<Screens> {};

class Singletons : public SceneFixture {
 protected:
  Singletons() {
    // Two scenes that each hold a copy of the app-wide singleton.
    for (int index : {0, 1}) {
      engine.RegisterScene(index, "Scene" + std::to_string(index), [index](eng::Engine& e, eng::Scene&) {
        e.CreateObject("MainManager")->AddComponent<AppWide>()->copy = index;
        e.CreateObject("scenery");
      });
    }
  }
};

TEST_F(Singletons, TheFirstAppWideCopyStaysAcrossLoadsAndLaterCopiesGo) {
  engine.LoadScene(0);
  AppWide* first = AppWide::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->copy, 0);
  EXPECT_EQ(first->gameObject()->GetScene(), &engine.PersistentScene());

  auto load = engine.LoadSceneAsync(1);
  // Gives the load time to finish and the second copy time to go before the objects are counted.
  StepFrames(2);
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(AppWide::Instance(), first);
  EXPECT_EQ(engine.FindObjectsOfType<AppWide>().size(), 1u);
  EXPECT_EQ(engine.FindObjectOfType<AppWide>(), first);
  // Dropping the second copy takes its own object, not the rest of the scene it came with.
  EXPECT_NE(engine.Find("scenery"), nullptr);
}

TEST_F(Singletons, TheAppWideInstanceClearsWhenItsObjectIsDestroyed) {
  engine.LoadScene(0);
  ASSERT_NE(AppWide::instance, nullptr);
  AppWide::instance->DestroyObject();
  StepFrame();
  // Reads the field directly, so the check is on the registration itself with no accessor in
  // between.
  EXPECT_EQ(AppWide::instance, nullptr);
}

TEST_F(Singletons, BothKindsAreCountedWhileRegisteredAndUncountedWhenDestroyed) {
  engine.LoadScene(0);
  Add<Screens>("ScreenManager");
  EXPECT_EQ(LiveSingletons(), (std::map<std::string, int>{{"AppWide", 1}, {"Screens", 1}}));
  engine.Destroy(Screens::instance->gameObject());
  StepFrame();
  EXPECT_EQ(LiveSingletons(), (std::map<std::string, int>{{"AppWide", 1}}));
  // The fixture's teardown checks that none is left once the engine is gone.
}

TEST_F(Singletons, ASceneInstanceIsFoundOnDemandAndWarnsEachTimeItIsMissing) {
  EXPECT_EQ(Screens::Instance(), nullptr);
  EXPECT_EQ(Screens::Instance(), nullptr);
  EXPECT_EQ(log.Count("[SingletonComponent] Returning null instance for component of type Screens."), 2u);
  EXPECT_FALSE(Screens::Exists());

  Screens* made = Add<Screens>("ScreenManager");
  EXPECT_EQ(Screens::Instance(), made) << "registered when it was created";
  EXPECT_FALSE(made->isInitialized);
}

TEST_F(Singletons, ALookupRegistersAnInstanceThatWasNotCreatedFirst) {
  Screens* made = Add<Screens>("ScreenManager");
  Screens::instance = nullptr;  // as if its registration had been lost
  EXPECT_EQ(Screens::Instance(), made);
  EXPECT_TRUE(Screens::Exists());
}

TEST_F(Singletons, ASecondSceneInstanceWarnsAndStays) {
  Screens* first = Add<Screens>("first");
  Screens* second = Add<Screens>("second");
  EXPECT_TRUE(log.Contains("[SingletonComponent] Instance already set for type Screens"));
  EXPECT_EQ(Screens::Instance(), first);
  // SetInstance answers whether this object is the registered one, and asking again does not move
  // the registration: the first still gets true.
  EXPECT_FALSE(second->SetInstance());
  EXPECT_TRUE(first->SetInstance());
  EXPECT_FALSE(second->IsDestroying()) << "the copy is not destroyed";

  engine.Destroy(first->gameObject());
  StepFrame();
  // Exists looks at the registration alone, which is empty although the second copy is still in
  // the scene. Instance then searches for it, so these two checks have to stay in this order.
  EXPECT_FALSE(Screens::Exists());
  EXPECT_EQ(Screens::Instance(), second) << "the lookup finds the remaining one";
}

TEST_F(Singletons, ASceneInstanceIsNotKeptAcrossLoads) {
  Add<Screens>("ScreenManager");
  engine.LoadScene(1);
  EXPECT_FALSE(Screens::Exists());
}

}  // namespace
}  // namespace exitrow
