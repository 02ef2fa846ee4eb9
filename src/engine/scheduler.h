#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace eng {

class Component;
class Engine;
class GameObject;

// Timers of the engine: delayed calls by name, delay timers, stepwise sequence waits and delayed
// destruction. Time is counted in whole microseconds so that sums of frame times compare exactly.
// Used by Engine and Component; game code uses the Component operations.
class Scheduler {
 public:
  using Ticks = int64_t;
  static Ticks ToTicks(double seconds);
  static double ToSeconds(Ticks ticks) { return static_cast<double>(ticks) / 1e6; }

  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  // The clocks, set by the engine at the start of each frame.
  void SetNow(Ticks scaled, Ticks unscaled) {
    scaledNow_ = scaled;
    unscaledNow_ = unscaled;
  }

  void Invoke(Component& owner, int operation, float delay, float interval);
  void CancelInvoke(Component& owner, int operation);  // -1: all
  bool IsInvoking(const Component& owner, int operation) const;
  TimerId Delay(Component& owner, float seconds, std::function<void()> callback);
  void CancelDelay(const Component& owner, TimerId id);
  void DestroyLater(GameObject& object, float seconds);
  CoroutineId Start(Component& owner, Coroutine coroutine);
  void StopCoroutine(const Component& owner, CoroutineId id);
  // Stops the sequences and delay timers of a component that went inactive.
  void StopSequences(Component& owner);
  // Drops everything of a destroyed component.
  void Forget(Component& owner);

  // The timer step: everything due before the step began, in due order (scaled clock first, then
  // unscaled); work scheduled during the step waits for the next frame.
  void RunDue();
  // The end-of-frame step: sequences waiting for the end of the frame.
  void RunEndOfFrame();

  size_t PendingCount() const { return slots_.size() - free_.size(); }

 private:
  enum class Kind : uint8_t { Free, Invoke, Delay, Resume, Destroy };
  enum class Clock : uint8_t { Scaled, Unscaled, EndOfFrame };
  struct Slot {
    Kind kind = Kind::Free;
    Clock clock = Clock::Scaled;
    uint32_t generation = 0;
    uint64_t id = 0;
    Component* owner = nullptr;
    WeakLifetime target;  // Destroy: the object
    GameObject* object = nullptr;
    int operation = -1;
    Ticks interval = 0;
    Ticks due = 0;
    bool carry = false;  // a wait in seconds: what it schedules counts from its due time
    bool running = false;
    bool stopped = false;
    std::function<void()> callback;
    std::coroutine_handle<Coroutine::promise_type> coroutine;
  };
  struct Pending {
    Ticks due;
    uint64_t seq;
    uint32_t slot;
    uint32_t generation;
  };
  static bool Later(const Pending& a, const Pending& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

  uint32_t Allocate(Kind kind, Component* owner);
  void Release(uint32_t slot);
  void Enqueue(uint32_t slot, Clock clock, Ticks due);
  Ticks Base(Clock clock) const;
  void Fire(uint32_t slot);
  void Resume(uint32_t slot);
  void AfterResume(uint32_t slot);
  void Drop(uint32_t slot);

  Engine& engine_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Pending> scaled_;
  std::vector<Pending> unscaled_;
  std::vector<Pending> endOfFrame_;
  std::vector<Pending> firing_;
  uint64_t seq_ = 0;
  uint64_t nextId_ = 0;
  Ticks scaledNow_ = 0;
  Ticks unscaledNow_ = 0;
  // While a timer fires, what it schedules counts from its due time (overshoot carried).
  bool carrying_ = false;
  Ticks carryBase_ = 0;
  Clock carryClock_ = Clock::Scaled;
};

}  // namespace eng
