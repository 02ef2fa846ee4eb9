#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace eng {

class Engine;
class GameObject;

// Base of every component. The hooks are public virtuals that do nothing; override the ones you need
// (the lifecycle contract and the order of a frame are written at the top of engine/engine.h):
//   Awake               once, when the component is created (its scene settings already filled in)
//   OnEnable/OnDisable  when it becomes enabled and active in the hierarchy / stops being so
//   Start               once, before its first Update, in the first frame it is enabled
//   Update              every frame while enabled and active
//   FixedUpdate         every fixed-rate step while enabled and active
//   OnApplicationPause  when the app is paused (true) or resumed (false)
//   OnDestroy           once, when it is destroyed (after OnDisable)
// Components that do not override Update or FixedUpdate cost nothing per frame.
//
// Static `instance` members: set them in Awake and clear them in the destructor when they still point
// at this component, e.g.
//   ~PlayingManager() override { if (instance == this) instance = nullptr; }
// Teardown and scene unloads destroy every object, so each test starts from a clean world.
class Component : public Object {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return object_; }
  Engine& GetEngine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  template <typename T>
  T* GetComponent() const;

  // --- Operations by name and delayed calls (scaled game time) ---
  // A component registers the operations that may be called by name, usually in its constructor or
  // Awake. A delayed call runs even while the component is disabled or inactive, like a scheduled
  // message; it is dropped when the component is destroyed. Invoking an unknown name logs a warning.
  void RegisterOperation(std::string name, std::function<void()> operation);
  bool HasOperation(std::string_view name) const;
  void Invoke(std::string_view name, float delaySeconds);
  // Repeats every intervalSeconds after the first call; keeps its cadence, fires at most once a frame.
  void InvokeRepeating(std::string_view name, float delaySeconds, float intervalSeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // --- Delay timer: a one-shot call after a number of game-clock seconds, on behalf of this
  // component. Not started (returns 0) when the component is not active and enabled; dropped when
  // its object is deactivated or destroyed before it is due, like a stepwise sequence of one wait.
  TimerId Delay(float seconds, std::function<void()> callback);
  void CancelDelay(TimerId id);

  // --- Stepwise sequences (see engine/coroutine.h). Not started (returns 0) when the component is not
  // active and enabled.
  CoroutineId StartCoroutine(Coroutine coroutine);
  void StopCoroutine(CoroutineId id);
  // Stops every sequence and every delay timer of this component (not its delayed calls by name).
  void StopAllCoroutines();

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;

  struct Operation {
    std::string name;
    std::function<void()> call;
  };
  int FindOperation(std::string_view name) const;

  GameObject* object_ = nullptr;
  std::deque<Operation> operations_;  // stable while an operation runs
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;  // OnEnable ran and OnDisable has not yet
  bool inStartQueue_ = false;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  int scheduled_ = 0;  // entries of this component in the scheduler
};

}  // namespace eng

// Component::GetComponent and the other templates that need a complete GameObject.
#include "engine/game_object.h"
