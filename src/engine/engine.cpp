/*
 * Drives the game: Step advances the clocks, runs the components' hooks in a fixed order, then
 * loads scenes and frees what was destroyed. The engine owns every object and scene; the start,
 * update and pause lists hold plain pointers into them. Destroying marks a whole subtree at once
 * and frees it at the end of the frame, and freed entries become null so that walks by index keep
 * their place. Compact removes those nulls once inFrame_ is false. New components wake at once, or
 * when the outermost BuildScope closes.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/camera.h"

namespace eng {

namespace {
Engine* current = nullptr;

// Overwrites instead of erasing: an erase would shift later entries under a loop that is walking
// the list and make it skip one.
template <typename T>
void Null(std::vector<T*>& list, const T* item) {
  std::replace(list.begin(), list.end(), const_cast<T*>(item), static_cast<T*>(nullptr));
}
}  // namespace

Engine* Engine::Current() { return current; }

// Engines can nest: each remembers the one that was current before it and gives the place back
// when destroyed. The persistent scene is made first and kept out of active_, so new roots go to
// "Untitled" until another scene takes over.
Engine::Engine() : scheduler_(*this) {
  previous_ = current;
  current = this;
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, "DontDestroyOnLoad", -1)));
  persistent_ = scenes_.back().get();
  CreateScene("Untitled");
  // Room for a typical game scene, so early frames do not grow these lists.
  updates_.reserve(256);
  fixedUpdates_.reserve(64);
  startQueue_.reserve(256);
  doomedObjects_.reserve(64);
  doomedComponents_.reserve(16);
}

// The search restarts after each root, because freeing one compacts objects_ and its hooks may
// create further objects.
Engine::~Engine() {
  tearingDown_ = true;
  // Children go with their roots; every object goes, persistent ones too.
  for (;;) {
    GameObject* root = nullptr;
    for (const auto& o : objects_) {
      if (o && o->parent_ == nullptr) {
        root = o.get();
        break;
      }
    }
    if (root == nullptr) break;
    DestroyImmediate(root);
  }
  if (current == this) current = previous_;
}

// ---------------------------------------------------------------------------------------------------
// The frame loop

void Engine::Step(double elapsedSeconds) {
  // While this is set, LoadScene queues its request and Compact does nothing.
  inFrame_ = true;
  ++frameCount_;

  // 1. Input and clocks.
  input_.BeginFrame();
  // A negative elapsed time counts as zero, so the clocks do not run backwards.
  const Scheduler::Ticks ticks = std::max<Scheduler::Ticks>(0, Scheduler::ToTicks(elapsedSeconds));
  // Scaled time is rounded to whole ticks: 15 ticks at a time scale of 0.5 give 7.5, which becomes
  // 8. At scale 0 the scaled delta is zero while the unscaled clock still advances.
  const auto scaled = static_cast<Scheduler::Ticks>(std::llround(static_cast<double>(ticks) * timeScale_));
  unscaledNow_ += ticks;
  scaledNow_ += scaled;
  unscaledDeltaTime_ = static_cast<float>(Scheduler::ToSeconds(ticks));
  deltaTime_ = static_cast<float>(Scheduler::ToSeconds(scaled));
  scheduler_.SetNow(scaledNow_, unscaledNow_);

  // 2. Completions from workers.
  queue_.Drain();
  // 3. Timers.
  scheduler_.RunDue();
  // 4. First-run hooks.
  RunStarts();
  // 5. Fixed-rate steps.
  fixedAccumulator_ += scaled;
  RunFixedSteps();
  // 6. Per-frame steps.
  RunUpdates();
  // 7. Tweens.
  tweens_.AdvanceTicks(scaled, ticks);
  // 8. End of frame.
  scheduler_.RunEndOfFrame();
  // Loads come before destruction, so objects doomed by the old scene's last hooks or by the new
  // scene's builder are still freed in this frame.
  RunLoads();
  RunDestruction();
  inFrame_ = false;
  Compact();
}

// Setting the same state again calls no hook. The size is read anew on each pass, so components
// attached by a hook are visited too.
void Engine::SetApplicationPaused(bool paused) {
  if (app_.paused_ == paused) return;
  app_.paused_ = paused;
  for (size_t i = 0; i < all_.size(); ++i) {
    Component* c = all_[i];
    if (c != nullptr && c->awoken_ && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

// Zero and negative values are ignored and the previous step length stays.
void Engine::SetFixedDeltaTime(float seconds) {
  if (seconds > 0) fixedDeltaTime_ = seconds;
}

void Engine::RunStarts() {
  // By index: a Start may enable or create components, which start in this same step.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (c == nullptr) continue;
    // Cleared before the checks: a component found disabled here leaves the queue without
    // starting, and ComponentBecameActive can queue it again when it is enabled.
    c->inStartQueue_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    // A component that destroyed itself in Start must not enter the update lists. The others stay
    // there while disabled and are skipped by IsActiveAndEnabled.
    if (c->IsDestroying()) continue;
    if (c->wantsUpdate_) updates_.push_back(c);
    if (c->wantsFixedUpdate_) fixedUpdates_.push_back(c);
  }
  startQueue_.clear();
}

void Engine::RunFixedSteps() {
  // At least one tick, since a step of zero would never use up the accumulator and would make the
  // remainder below divide by zero.
  const Scheduler::Ticks step = std::max<Scheduler::Ticks>(1, Scheduler::ToTicks(fixedDeltaTime_));
  int steps = 0;
  // With a step of 20 ticks and 50 accumulated, two steps run and 10 ticks carry over to the next
  // frame. With a cap of 5 and 130 accumulated, five steps leave 30, and the remainder below cuts
  // that to 10.
  while (fixedAccumulator_ >= step && steps < maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    inFixedStep_ = true;
    const size_t count = fixedUpdates_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = fixedUpdates_[i];
      if (c != nullptr && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
    inFixedStep_ = false;
  }
  // A frame too long for the cap drops the rest rather than spiralling.
  if (fixedAccumulator_ >= step) fixedAccumulator_ %= step;
}

// The active check is made at each component's turn, so an Update that disables or destroys a
// later component silences it in this same frame.
void Engine::RunUpdates() {
  const size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    if (c != nullptr && c->IsActiveAndEnabled()) c->Update();
  }
}

// ---------------------------------------------------------------------------------------------------
// Components

void Engine::OnAttached(Component& c, bool wantsUpdate, bool wantsFixedUpdate) {
  c.wantsUpdate_ = wantsUpdate;
  c.wantsFixedUpdate_ = wantsFixedUpdate;
  all_.push_back(&c);
  if (buildDepth_ > 0) {
    pendingWake_.push_back(&c);
  } else {
    Wake(c);
  }
}

// awoken_ is set before Awake so that SetEnabled works inside the hook. If Awake switches the
// component off and on again, OnEnable has already run by the time it returns, and enabledHookRan_
// prevents a second call.
void Engine::Wake(Component& c) {
  if (c.awoken_ || c.IsDestroying()) return;
  c.awoken_ = true;
  c.Awake();
  if (!c.IsDestroying() && c.enabled_ && c.object_->activeInHierarchy() && !c.enabledHookRan_) {
    ComponentBecameActive(c);
  }
}

// The flag is set before OnEnable, so a component that disables itself in that hook still gets its
// OnDisable. Start is queued once, however often the component is toggled before it runs.
void Engine::ComponentBecameActive(Component& c) {
  c.enabledHookRan_ = true;
  if (!c.started_ && !c.inStartQueue_) {
    c.inStartQueue_ = true;
    startQueue_.push_back(&c);
  }
  c.OnEnable();
}

// Runs OnDisable if it is still owed, then stops sequences and delay timers. Calls scheduled by
// name live on.
void Engine::ComponentBecameInactive(Component& c) {
  if (c.enabledHookRan_) {
    c.enabledHookRan_ = false;
    c.OnDisable();
  }
  if (c.scheduled_ > 0) scheduler_.StopSequences(c);
}

BuildScope::BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }

// Only the outermost scope wakes anything. The depth is already zero when the hooks run, so a
// scope opened and closed inside a hook wakes everything still pending and clears the list, which
// ends this loop as well. Wake ignores components that are already awake.
BuildScope::~BuildScope() {
  if (--engine_.buildDepth_ > 0) return;
  // Hooks may build more (inside their own scopes or not); take the list as it grows.
  for (size_t i = 0; i < engine_.pendingWake_.size(); ++i) {
    Component* c = engine_.pendingWake_[i];
    if (c != nullptr) engine_.Wake(*c);
  }
  engine_.pendingWake_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject* o = objects_.back().get();
  if (parent != nullptr) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    if (parent->IsDestroying()) o->destroying_ = true;
  } else {
    o->scene_ = active_;
  }
  return o;
}

GameObject* Engine::Instantiate(const Template& factory, GameObject* parent) {
  if (!factory) {
    Log::Error("Instantiate: the template is empty.");
    return nullptr;
  }
  // Opened before the factory runs, so Awake comes after SetParent and sees the final parent.
  // Without an outer scope, the hooks run as this function returns, before the caller has the
  // pointer.
  BuildScope scope(*this);
  GameObject* root = factory(*this);
  if (root != nullptr && parent != nullptr) root->SetParent(parent, false);
  return root;
}

// Marks the subtree now and frees it in RunDestruction. The object disappears from searches at
// once, but its pointer stays valid until then; a second call does nothing.
void Engine::Destroy(GameObject* object) {
  if (object == nullptr || object->IsDestroying()) return;
  MarkDestroying(*object);
  doomedObjects_.push_back(object);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (object == nullptr || object->IsDestroying()) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  scheduler_.DestroyLater(*object, delaySeconds);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->IsDestroying()) return;
  component->destroying_ = true;
  doomedComponents_.push_back(component);
}

// Frees before returning, so the caller's pointer is dead afterwards. Inside a frame the null
// entries stay until Step ends.
void Engine::DestroyImmediate(GameObject* object) {
  if (object == nullptr) return;
  if (!object->IsDestroying()) MarkDestroying(*object);
  Free(*object);
  Compact();
}

void Engine::MarkDestroying(GameObject& o) {
  o.destroying_ = true;
  for (const auto& c : o.components_) c->destroying_ = true;
  for (GameObject* child : o.children_) MarkDestroying(*child);
}

// Walked by index because hooks may append. An entry freed in the meantime, for example by
// DestroyImmediate in a hook, has become null and is skipped.
void Engine::RunDestruction() {
  // OnDestroy hooks may destroy more; keep going until nothing is left.
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    for (size_t i = 0; i < doomedComponents_.size(); ++i) {
      if (Component* c = doomedComponents_[i]) FreeComponent(*c);
    }
    doomedComponents_.clear();
    for (size_t i = 0; i < doomedObjects_.size(); ++i) {
      if (GameObject* o = doomedObjects_[i]) Free(*o);
    }
    doomedObjects_.clear();
  }
}

// The hooks run while the component is still registered everywhere. One that never woke gets
// neither OnDisable nor OnDestroy.
void Engine::FreeComponent(Component& c) {
  GameObject& o = *c.object_;
  if (c.awoken_) {
    if (c.enabledHookRan_) {
      c.enabledHookRan_ = false;
      c.OnDisable();
    }
    c.OnDestroy();
  }
  scheduler_.Forget(c);
  Null(doomedComponents_, &c);
  Null(startQueue_, &c);
  Null(updates_, &c);
  Null(fixedUpdates_, &c);
  Null(all_, &c);
  Null(pendingWake_, &c);
  needsCompact_ = true;
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it) {
    if (it->get() == &c) {
      // Taken out of the list before it is destroyed, so its destructor sees the object's
      // components already without it.
      std::unique_ptr<Component> owned = std::move(*it);
      o.components_.erase(it);
      owned.reset();
      break;
    }
  }
}

// Frees a subtree bottom up. Each child erases itself from its parent's children_, which is what
// moves the loop on to the next. All hooks of the object run before any of its components is
// destroyed, so they can still reach their siblings.
void Engine::Free(GameObject& o) {
  // Children first.
  while (!o.children_.empty()) Free(*o.children_.front());

  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.awoken_) continue;
    if (c.enabledHookRan_) {
      c.enabledHookRan_ = false;
      c.OnDisable();
    }
    c.OnDestroy();
  }
  // A hook may have added children; they go too.
  while (!o.children_.empty()) Free(*o.children_.front());

  tweens_.Kill(&o);
  for (const auto& c : o.components_) {
    Component* raw = c.get();
    scheduler_.Forget(*raw);
    Null(doomedComponents_, raw);
    Null(startQueue_, raw);
    Null(updates_, raw);
    Null(fixedUpdates_, raw);
    Null(all_, raw);
    Null(pendingWake_, raw);
  }
  Null(doomedObjects_, &o);
  if (o.parent_ != nullptr) std::erase(o.parent_->children_, &o);
  o.parent_ = nullptr;
  needsCompact_ = true;
  for (auto& owned : objects_) {
    if (owned.get() == &o) {
      // Moving the object out leaves a null slot, so objects_ does not shift until Compact.
      std::unique_ptr<GameObject> dying = std::move(owned);
      dying.reset();
      break;
    }
  }
}

// Inside a frame needsCompact_ stays set, and Step calls again after clearing inFrame_. The doomed
// and pending lists are absent here because their own walks clear them.
void Engine::Compact() {
  if (!needsCompact_) return;
  // Only between frames: never while a list is being walked.
  if (inFrame_) return;
  needsCompact_ = false;
  const auto isNull = [](const auto& p) { return p == nullptr; };
  std::erase_if(objects_, isNull);
  std::erase_if(updates_, isNull);
  std::erase_if(fixedUpdates_, isNull);
  std::erase_if(all_, isNull);
  std::erase_if(startQueue_, isNull);
}

bool Engine::Visible(const GameObject& o, bool includeInactive) const {
  if (o.IsDestroying()) return false;
  if (!includeInactive && !o.activeInHierarchy()) return false;
  const Scene* s = o.GetScene();
  return s != nullptr && s->isLoaded();
}

// Scans in creation order, so of several objects with the same name the oldest visible one is
// returned.
GameObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o && Visible(*o, false) && o->name == name) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (o && Visible(*o, false) && o->tag == tag) found.push_back(o.get());
  }
  return found;
}

size_t Engine::ObjectCount() const {
  size_t n = 0;
  for (const auto& o : objects_) {
    if (o && !o->IsDestroying()) ++n;
  }
  return n;
}

// A tagged object without an active, enabled camera is passed over and the search goes on to the
// next one.
Camera* Engine::MainCamera() const {
  for (const auto& o : objects_) {
    if (!o || !Visible(*o, false) || o->tag != "MainCamera") continue;
    for (const auto& c : o->Components()) {
      auto* camera = dynamic_cast<Camera*>(c.get());
      if (camera != nullptr && camera->IsActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// ---------------------------------------------------------------------------------------------------
// Scenes

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), -1)));
  active_ = scenes_.back().get();
  return *active_;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& s : scenes_) {
    if (s->isLoaded()) loaded.push_back(s.get());
  }
  return loaded;
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  for (auto& entry : registry_) {
    if (entry.buildIndex == buildIndex) {
      entry.name = std::move(name);
      entry.builder = std::move(builder);
      return;
    }
  }
  registry_.push_back(SceneEntry{buildIndex, std::move(name), std::move(builder)});
}

bool Engine::IsSceneRegistered(int buildIndex) const {
  return std::any_of(registry_.begin(), registry_.end(),
                     [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
}

// An unknown index gives an operation that is already done and failed, so a caller waiting for
// done does not wait forever.
std::shared_ptr<const AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!IsSceneRegistered(buildIndex)) {
    Log::Error("Scene with build index {0} is not registered.", buildIndex);
    operation->done_ = true;
    operation->failed_ = true;
    return operation;
  }
  loads_.push_back(LoadRequest{buildIndex, frameCount_, operation});
  return operation;
}

bool Engine::LoadScene(int buildIndex) {
  if (!IsSceneRegistered(buildIndex)) {
    Log::Error("Scene with build index {0} is not registered.", buildIndex);
    return false;
  }
  // The queued request is dated one frame back so that RunLoads accepts it in this same frame: in
  // frame 10 it is stored as 9, while an asynchronous request is stored as 10 and waits for frame
  // 11. An older request that is due still goes first.
  if (inFrame_) {
    // Destroying the caller's own scene under its feet is never wanted: load at the end of the frame.
    loads_.push_back(LoadRequest{buildIndex, frameCount_ - 1, std::make_shared<AsyncOperation>()});
    return true;
  }
  ReplaceActiveScene(buildIndex);
  return true;
}

void Engine::RunLoads() {
  // One load per frame, in request order; a load requested in this frame waits for the next.
  for (auto it = loads_.begin(); it != loads_.end(); ++it) {
    if (it->requestedFrame >= frameCount_) continue;
    // Moved out and erased before loading, since hooks and the builder may add requests and
    // invalidate the iterator.
    LoadRequest request = std::move(*it);
    loads_.erase(it);
    ReplaceActiveScene(request.buildIndex);
    request.operation->done_ = true;
    return;
  }
}

void Engine::ReplaceActiveScene(int buildIndex) {
  const SceneEntry* entry = nullptr;
  for (const auto& e : registry_) {
    if (e.buildIndex == buildIndex) entry = &e;
  }
  if (entry == nullptr) return;
  // Collected first, because UnloadScene changes scenes_.
  std::vector<Scene*> old;
  for (const auto& s : scenes_) {
    if (s.get() != persistent_ && s->isLoaded()) old.push_back(s.get());
  }
  for (Scene* s : old) UnloadScene(*s);
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, entry->name, buildIndex)));
  active_ = scenes_.back().get();
  // Copy: the builder may register scenes.
  const SceneBuilder builder = entry->builder;
  // Holds back every Awake until the builder has finished the whole scene.
  BuildScope scope(*this);
  if (builder) builder(*this, *active_);
}

// Frees the scene's roots one by one, searching afresh each time because hooks may create more.
// The scene object is destroyed too, so references to it end here.
void Engine::UnloadScene(Scene& scene) {
  if (&scene == persistent_) {
    Log::Error("The persistent scene cannot be unloaded.");
    return;
  }
  for (;;) {
    GameObject* root = nullptr;
    for (const auto& o : objects_) {
      if (o && o->parent_ == nullptr && o->scene_ == &scene) {
        root = o.get();
        break;
      }
    }
    if (root == nullptr) break;
    if (!root->IsDestroying()) MarkDestroying(*root);
    Free(*root);
  }
  scene.loaded_ = false;
  const bool wasActive = active_ == &scene;
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
  // The most recently created scene still loaded takes over; if none is left, an empty one is made
  // so that new roots have a scene.
  if (wasActive) {
    active_ = nullptr;
    for (const auto& s : scenes_) {
      if (s.get() != persistent_ && s->isLoaded()) active_ = s.get();
    }
    if (active_ == nullptr) CreateScene("Untitled");
  }
  Compact();
}

// Moves the whole tree, even when given a child, because unloading looks at the scene of the root.
void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  object->Root()->scene_ = persistent_;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : engine_->objects_) {
    if (o && !o->IsDestroying() && o->Parent() == nullptr && o->GetScene() == this) roots.push_back(o.get());
  }
  return roots;
}

}  // namespace eng
