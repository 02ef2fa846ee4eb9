// Scene objects, templates, lookups and scene loading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Exercises the object tree, component lookup, templates, expiring references and scene loading
// through the engine's public calls. Spy components write their lifecycle calls to a journal owned
// by the fixture, so the scene cases can compare the exact order of events. Destruction and
// asynchronous loads take effect as frames are stepped, so where StepFrame stands in a case is
// part of what it checks.
class Objects : public SceneFixture {
 protected:
  Journal journal;
};

TEST_F(Objects, PlacementFollowsParentsPositionAndScale) {
  eng::GameObject* board = Create("board");
  board->SetPosition({10, 0, 0});
  board->SetLocalScale({2, 2, 1});
  eng::GameObject* cell = Create("cell", board);
  cell->SetLocalPosition({1, 3, 0});
  // The parent's scale applies to the local offset before its position is added: 10 + 2 * 1 = 12
  // and 0 + 2 * 3 = 6.
  EXPECT_EQ(cell->Position(), (eng::Vec3{12, 6, 0}));
  EXPECT_EQ(cell->LossyScale(), (eng::Vec3{2, 2, 1}));

  cell->SetPosition({14, 2, 0});
  // Setting a world position solves for the local one: (14 - 10) / 2 = 2 and 2 / 2 = 1.
  EXPECT_EQ(cell->LocalPosition(), (eng::Vec3{2, 1, 0}));

  // Keeping the world placement when moving to another parent.
  eng::GameObject* other = Create("other");
  other->SetPosition({-1, -1, 0});
  cell->SetParent(other);
  EXPECT_EQ(cell->Position(), (eng::Vec3{14, 2, 0}));
  EXPECT_EQ(cell->LossyScale(), (eng::Vec3{2, 2, 1}));
  // Or the local one.
  cell->SetParent(board, false);
  // Under `other` at (-1, -1) the local position had become (15, 3). Keeping those numbers under
  // the scaled board moves the cell in the world, to (40, 6).
  EXPECT_EQ(cell->LocalPosition(), (eng::Vec3{15, 3, 0}));
}

TEST_F(Objects, ACycleInTheHierarchyIsRefused) {
  ExpectErrorLog("cannot be placed under its own descendant");
  eng::GameObject* a = Create("a");
  eng::GameObject* b = Create("b", a);
  // The refusal has to leave both links as they were: `a` stays a root and `b` stays its child.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(log.Contains("SetParent: a cannot be placed under its own descendant b."));
}

TEST_F(Objects, FindByNameSeesActiveObjectsAndFindByPathSeesAll) {
  eng::GameObject* block = Create("Block_0");
  eng::GameObject* boxs = Create("boxs", block);
  eng::GameObject* box = Create("Grid_1_2", boxs);
  boxs->SetActive(false);
  EXPECT_EQ(engine.Find("Block_0"), block);
  // The box's own active flag is still on; it is hidden from the search by name because its parent
  // is inactive.
  EXPECT_EQ(engine.Find("Grid_1_2"), nullptr);
  // A path is relative to the object it is called on and leaves out that object's own name.
  EXPECT_EQ(block->Find("boxs/Grid_1_2"), box);
  EXPECT_EQ(block->Find("boxs/missing"), nullptr);
  EXPECT_TRUE(box->IsChildOf(block));

  box->tag = "Block";
  // The parent is switched back on before the tag lookup, so this says nothing about inactive
  // tagged objects.
  boxs->SetActive(true);
  EXPECT_THAT(engine.FindGameObjectsWithTag("Block"), ElementsAre(box));
}

TEST_F(Objects, ComponentsAreFoundByType) {
  eng::GameObject* root = Create("root");
  Spy* top = root->AddComponent<Spy>(journal, "top");
  eng::GameObject* child = Create("child", root);
  Spy* low = child->AddComponent<Spy>(journal, "low");
  child->AddComponent<Quiet>();
  EXPECT_EQ(root->GetComponent<Spy>(), top);
  EXPECT_EQ(root->GetComponent<Quiet>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Quiet>(), child->GetComponent<Quiet>());
  EXPECT_THAT(root->GetComponentsInChildren<Spy>(), ElementsAre(top, low));
  // The upward search begins at the object itself, so the child's own Spy is found before the
  // root's.
  EXPECT_EQ(child->GetComponentInParent<Spy>(), low);
  EXPECT_EQ(low->GetComponent<Quiet>(), child->GetComponent<Quiet>());

  child->SetActive(false);
  // Inactive objects are left out unless the call passes true, which holds for the engine-wide
  // search as well.
  EXPECT_THAT(root->GetComponentsInChildren<Spy>(), ElementsAre(top));
  EXPECT_THAT(root->GetComponentsInChildren<Spy>(true), ElementsAre(top, low));
  EXPECT_THAT(engine.FindObjectsOfType<Spy>(), ElementsAre(top));
  EXPECT_EQ(engine.FindObjectOfType<Spy>(true), top);
  // Destroy marks the component at once, and lookups skip it from then on with no frame in
  // between.
  engine.Destroy(top);
  EXPECT_EQ(root->GetComponent<Spy>(), nullptr) << "pending destruction is not found";
}

// A block-like template: a root with a setting and two boxes.
class Block : public eng::Component {
 public:
  int blockRange = 1;
  int rangeSeenInAwake = 0;
  // Keeps the value present when Awake runs: 2 if the template had finished its settings, the
  // default 1 if Awake came too early.
  void Awake() override { rangeSeenInAwake = blockRange; }
};

eng::GameObject* MakeBlock(eng::Engine& engine) {
  eng::GameObject* root = engine.CreateObject("Block");
  root->SetLocalPosition({0.5f, 0, 0});
  // The setting is written after AddComponent returns, so Awake must be held back until the
  // template has built its tree.
  root->AddComponent<Block>()->blockRange = 2;
  eng::GameObject* boxs = engine.CreateObject("boxs", root);
  for (int i = 0; i < 2; ++i) engine.CreateObject("box", boxs)->SetLocalPosition({static_cast<float>(i), 0, 0});
  return root;
}

TEST_F(Objects, TemplatesBuildFreshTreesUnderAParentKeepingLocalPlacement) {
  ExpectErrorLog("Instantiate: the template is empty.");
  eng::GameObject* container = Create("blockContainer");
  container->SetPosition({3, 3, 0});
  const eng::Template blockTemplate = MakeBlock;
  eng::GameObject* a = engine.Instantiate(blockTemplate, container);
  eng::GameObject* b = engine.Instantiate(blockTemplate, container);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->Parent(), container);
  EXPECT_EQ(a->LocalPosition(), (eng::Vec3{0.5f, 0, 0}));
  // The template's local (0.5, 0, 0) is kept under the container at (3, 3, 0), which gives 3.5 in
  // the world.
  EXPECT_EQ(a->Position(), (eng::Vec3{3.5f, 3, 0}));
  EXPECT_EQ(a->GetComponent<Block>()->rangeSeenInAwake, 2) << "Awake sees the template's settings";
  EXPECT_EQ(container->ChildCount(), 2u);
  EXPECT_EQ(a->Find("boxs")->ChildCount(), 2u);

  // Under an inactive parent the clone is inactive in the hierarchy.
  container->SetActive(false);
  eng::GameObject* c = engine.Instantiate(blockTemplate, container);
  // The clone's own flag is untouched; the inactive container alone makes it inactive in the
  // hierarchy.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());

  EXPECT_EQ(engine.Instantiate(eng::Template{}, container), nullptr);
  EXPECT_TRUE(log.Contains("Instantiate: the template is empty."));
}

TEST_F(Objects, RefsExpireWhenTheObjectIsFreed) {
  eng::GameObject* o = Create("o");
  eng::Ref<eng::GameObject> ref(o);
  engine.Destroy(o);
  EXPECT_TRUE(o->IsDestroying());
  // Destroy only marks the object, so the reference stays valid until the frame ends. After
  // StepFrame the raw pointer `o` must not be used, while the reference reads as null.
  EXPECT_TRUE(ref);
  StepFrame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

class Scenes : public SceneFixture {
 protected:
  // Registering stores the builders and makes no objects; a builder runs when its scene is loaded.
  // Each one leaves a single Spy, so a journal line shows which scene it came from.
  Scenes() {
    engine.RegisterScene(0, "Start", [this](eng::Engine& e, eng::Scene&) {
      e.CreateObject("loader")->AddComponent<Spy>(journal, "start.loader");
    });
    engine.RegisterScene(1, "Game", [this](eng::Engine& e, eng::Scene&) {
      e.CreateObject("board")->AddComponent<Spy>(journal, "game.board");
    });
  }
  Journal journal;
};

TEST_F(Scenes, AnAsyncLoadIsDoneOnALaterFrameAndReplacesTheActiveScene) {
  ASSERT_TRUE(engine.LoadScene(0));
  eng::GameObject* keeper = Create("keeper");
  keeper->AddComponent<Spy>(journal, "keeper");
  engine.DontDestroyOnLoad(keeper);
  // This frame also gets the Start calls of the loader and the keeper out of the way, so the
  // journal compared below begins with plain updates.
  StepFrame(0.005);  // short frames: no fixed-rate steps in the journal
  journal.clear();

  auto load = engine.LoadSceneAsync(1);
  EXPECT_FALSE(load->isDone());
  StepFrame(0.005);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1);
  // The old scene still gets its update in the loading frame, then is disabled and destroyed
  // before the new scene's objects awake. The keeper is updated and has no teardown lines.
  EXPECT_THAT(journal, ElementsAre("start.loader.Update", "keeper.Update", "start.loader.OnDisable",
                                   "start.loader.OnDestroy", "game.board.Awake", "game.board.OnEnable"));
  EXPECT_EQ(engine.ActiveScene().buildIndex(), 1);
  EXPECT_EQ(engine.ActiveScene().name(), "Game");
  EXPECT_EQ(engine.Find("loader"), nullptr);
  EXPECT_EQ(engine.Find("keeper"), keeper);
  EXPECT_EQ(keeper->GetScene(), &engine.PersistentScene());

  journal.clear();
  StepFrame(0.005);
  // Start of the new object waits for the frame after the load and comes before that frame's
  // updates.
  EXPECT_THAT(journal, ElementsAre("game.board.Start", "keeper.Update", "game.board.Update"));
}

TEST_F(Scenes, ALoadRequestedDuringAFrameWaitsForTheNextFrame) {
  Spy* asker = Create("asker")->AddComponent<Spy>(journal, "asker");
  std::shared_ptr<const eng::AsyncOperation> load;
  asker->onUpdate = [&] {
    // The guard keeps the first request. The asker updates again in the next frame, and a second
    // request would replace the handle being watched with one that is not finished.
    if (!load) load = engine.LoadSceneAsync(1);
  };
  StepFrame();
  EXPECT_FALSE(load->isDone());
  StepFrame();
  EXPECT_TRUE(load->isDone());
}

TEST_F(Scenes, AnUnknownIndexFailsAtOnceWithAnErrorLine) {
  ExpectErrorLog("Scene with build index 7 is not registered.");
  auto load = engine.LoadSceneAsync(7);
  // A failed load also counts as done, so isDone alone does not mean that the scene is there;
  // failed() tells them apart.
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());
  EXPECT_TRUE(log.Contains("Scene with build index 7 is not registered."));
  EXPECT_FALSE(engine.LoadScene(7));
}

TEST_F(Scenes, DontDestroyOnLoadKeepsTheWholeTreeOfAChild) {
  eng::GameObject* root = Create("root");
  eng::GameObject* child = Create("child", root);
  engine.DontDestroyOnLoad(child);
  engine.LoadScene(1);
  EXPECT_EQ(engine.Find("child"), child);
  // Only the child was passed, but its root survives too, so the child keeps its place in the
  // tree.
  EXPECT_EQ(engine.Find("root"), root);
}

TEST_F(Scenes, UnloadingASceneDestroysItsObjects) {
  engine.LoadScene(1);
  // Drops the Awake and OnEnable lines of the load. No frame is stepped in this case, so there are
  // no Start or Update lines, and unloading must destroy the objects within the call.
  journal.clear();
  engine.UnloadScene(engine.ActiveScene());
  EXPECT_THAT(journal, ElementsAre("game.board.OnDisable", "game.board.OnDestroy"));
  EXPECT_THAT(engine.ActiveScene().RootObjects(), IsEmpty());
  // An empty scene takes the place of the unloaded one, so ActiveScene() can still be used.
  EXPECT_EQ(engine.ActiveScene().name(), "Untitled");
}

}  // namespace
