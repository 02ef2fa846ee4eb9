#pragma once

// The engine: owns the scenes, their objects and components, the clocks, the timers, the tween layer,
// pointer input, the hit test and the main-thread queue, and runs one frame per Step call. Headless
// and deterministic: the clock only moves by the elapsed time given to Step.
//
// ORDER OF ONE FRAME (Engine::Step(elapsedSeconds)):
//   1. Input: the pointer and key events reported since the last frame become this frame's state.
//      The clocks advance: unscaled by elapsedSeconds, game time by elapsedSeconds x time scale.
//   2. Completions posted to the main-thread queue before this step (owner gone: dropped).
//   3. Timers that are due: delayed calls by name, delay timers, stepwise sequences whose wait is
//      over (seconds elapsed, or the frame they waited for has come), delayed destruction. In due
//      order, first come first served on ties; game-clock timers before real-time ones.
//   4. First-run hooks: Start of every component enabled and not yet started, in the order they were
//      enabled, including those enabled by earlier steps of this frame or by another Start.
//   5. Fixed-rate steps: FixedUpdate, as many times as whole fixed steps (0.02 s by default) fit in
//      the game time accumulated, at most maxFixedStepsPerFrame (the excess is dropped).
//   6. Per-frame steps: Update of every started component, enabled and active, in the order the
//      components started (which follows the order the scene builders created them).
//   7. Tweens advance; their completion callbacks run.
//   8. End of frame: sequences waiting for the end of the frame resume; a scene load requested in an
//      earlier frame completes (old scene destroyed, new one built); then deferred destruction:
//      objects and components passed to Destroy get OnDisable (if enabled), OnDestroy, and are freed.
//   The host then draws. Work scheduled by a step for "now" never runs twice in one frame: timers
//   set during step 3 fire next frame at the earliest, and posts during step 2 wait for the next.
//
// LIFECYCLE CONTRACT
//   - Awake runs once per component when it is created, whether or not its object is active. Inside a
//     BuildScope (scene builders and Instantiate run in one) the hooks wait until the scope ends and
//     then run per component in creation order: Awake, then OnEnable if it is enabled and its object
//     active in the hierarchy; so Awake sees the settings the builder filled in.
//   - OnEnable/OnDisable run at once when SetActive or SetEnabled changes whether a component is
//     enabled and active in the hierarchy (parents before children). Deactivating an object stops the
//     stepwise sequences and delay timers of its components; delayed calls by name and tweens go on.
//   - Start runs once, in step 4 of the first frame in which the component is enabled and active, so
//     always before its first Update or FixedUpdate; a component created or enabled during Update (or
//     later in the frame) starts in the next frame. A component disabled before that waits.
//   - Destroy is deferred to the end of the frame; from the call on, the object is skipped by the hooks,
//     the timers, the lookups (Find, GetComponent, FindObjectOfType) and the hit test. At destruction
//     the children go first; each component gets OnDisable (if enabled) and OnDestroy; its timers,
//     sequences and tweens are dropped; weak handles (Ref, Lifetime) expire.
//   - OnApplicationPause(paused) reaches every active and enabled component, in creation order, when
//     the host calls SetApplicationPaused with a change.
//   - Engine teardown destroys every object, persistent ones too, with OnDisable and OnDestroy.
//
// TIMERS AFTER A LONG FRAME
//   A timer is due once its clock has reached its due time and fires at most once per frame, late if
//   the frame was long. Overshoot is carried: a timer, delay or wait started from inside a firing timer
//   counts from the due time of that timer, not from the late frame time, so chains keep their
//   timeline (they catch up one step per frame). A repeating delayed call keeps its cadence (due +
//   interval) but repeats missed entirely inside one long frame are dropped, never fired in a burst.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/physics_2d.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/tween_layer.h"

namespace eng {

class Camera;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine alive most recently constructed, for the few static lookups the game's design makes
  // (SingletonComponent<T>::Instance). Components reach their engine with GetEngine().
  static Engine* Current();

  // --- The frame loop.
  void Step(double elapsedSeconds);
  // Forwards pause/resume to the components (OnApplicationPause); only changes are forwarded.
  void SetApplicationPaused(bool paused);

  // --- Clocks. During FixedUpdate, DeltaTime() is the fixed step.
  float Time() const { return static_cast<float>(TimeAsDouble()); }
  double TimeAsDouble() const { return Scheduler::ToSeconds(scaledNow_); }
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledTime() const { return static_cast<float>(Scheduler::ToSeconds(unscaledNow_)); }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  // Takes effect from the next frame; negative values count as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Frames begun so far; during a frame, the number of that frame (the first frame is 1).
  int64_t FrameCount() const { return frameCount_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  int maxFixedStepsPerFrame = 20;
  bool InFrame() const { return inFrame_; }

  // --- Scenes. Objects are created in the active scene.
  Scene& CreateScene(std::string name);
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  std::vector<Scene*> LoadedScenes() const;
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool IsSceneRegistered(int buildIndex) const;
  // Replaces the active scene at the end of the next frame (see the frame order); the operation is done
  // from then on. Unknown index: an error line and a failed operation that is already done.
  std::shared_ptr<const AsyncOperation> LoadSceneAsync(int buildIndex);
  // Replaces the active scene now (tests and hosts, outside frames).
  bool LoadScene(int buildIndex);
  // Destroys the scene's objects at once; the persistent scene cannot be unloaded.
  void UnloadScene(Scene& scene);
  // Moves the object's root into the persistent scene, so scene loads keep it.
  void DontDestroyOnLoad(GameObject* object);

  // --- Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds the template's tree and puts its root under parent, keeping the root's local placement.
  GameObject* Instantiate(const Template& factory, GameObject* parent = nullptr);
  // Deferred to the end of the frame (see the lifecycle contract).
  void Destroy(GameObject* object);
  void Destroy(GameObject* object, float delaySeconds);
  void Destroy(Component* component);
  // At once: for scene unloads, teardown and tests outside frames. Never from inside a hook of the
  // object being destroyed.
  void DestroyImmediate(GameObject* object);

  // The first active object with that name in the loaded scenes, in creation order; null if none.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!o || !Visible(*o, includeInactive)) continue;
      for (const auto& c : o->Components()) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (!o || !Visible(*o, includeInactive)) continue;
      for (const auto& c : o->Components()) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
      }
    }
    return found;
  }
  size_t ObjectCount() const;
  // Calls visit(const GameObject&) on every root object of the loaded scenes, scene by scene in load
  // order, each in creation order, as RootObjects would list them; allocates nothing.
  template <typename F>
  void ForEachRoot(F&& visit) const {
    for (const auto& s : scenes_) {
      if (!s->isLoaded()) continue;
      for (const auto& o : objects_) {
        if (o && !o->IsDestroying() && o->Parent() == nullptr && o->GetScene() == s.get()) visit(*o);
      }
    }
  }

  // --- Facilities.
  Input& GetInput() { return input_; }
  TweenLayer& GetTweens() { return tweens_; }
  Physics2D& GetPhysics() { return physics_; }
  MainThreadQueue& MainThread() { return queue_; }
  Application& GetApp() { return app_; }
  Scheduler& GetScheduler() { return scheduler_; }
  // The first active camera tagged "MainCamera"; null when there is none.
  Camera* MainCamera() const;
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

 private:
  friend class BuildScope;
  friend class GameObject;
  friend class Component;
  friend class Camera;
  friend class Scene;

  struct SceneEntry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  struct LoadRequest {
    int buildIndex;
    int64_t requestedFrame;
    std::shared_ptr<AsyncOperation> operation;
  };

  bool Visible(const GameObject& o, bool includeInactive) const;
  void OnAttached(Component& c, bool wantsUpdate, bool wantsFixedUpdate);
  void Wake(Component& c);
  void ComponentBecameActive(Component& c);
  void ComponentBecameInactive(Component& c);
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunLoads();
  void RunDestruction();
  void MarkDestroying(GameObject& o);
  void Free(GameObject& o);
  void FreeComponent(Component& c);
  void ReplaceActiveScene(int buildIndex);
  void Compact();

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<SceneEntry> registry_;
  std::vector<LoadRequest> loads_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> updates_;
  std::vector<Component*> fixedUpdates_;
  std::vector<Component*> all_;
  std::vector<GameObject*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  std::vector<Component*> pendingWake_;
  int buildDepth_ = 0;
  bool needsCompact_ = false;

  Scheduler scheduler_;
  TweenLayer tweens_;
  Input input_;
  Physics2D physics_;
  MainThreadQueue queue_;
  Application app_;

  Scheduler::Ticks scaledNow_ = 0;
  Scheduler::Ticks unscaledNow_ = 0;
  Scheduler::Ticks fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  int64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool inFixedStep_ = false;
  bool tearingDown_ = false;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  Engine* previous_ = nullptr;
};

// Holds back the hooks of components created while it lives (see the lifecycle contract). Nests.
class BuildScope {
 public:
  explicit BuildScope(Engine& engine);
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Engine& engine_;
};

}  // namespace eng
