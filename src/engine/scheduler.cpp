/*
 * Keeps each piece of timed work in a slot and queues small entries that point to slots. Two heaps
 * order entries by due time, one per clock, and a plain list holds the waits for the end of the
 * frame. Cancelling frees the slot but leaves its entry queued; the generation number stored in
 * both tells a stale entry from a live one. RunDue and RunEndOfFrame collect entries and pass the
 * live ones to Fire, which may run code that schedules or cancels more. The engine must set the
 * clocks before it runs a step.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/engine.h"

namespace eng {

Scheduler::Ticks Scheduler::ToTicks(double seconds) {
  // Positive infinity becomes a quarter of the range, which leaves room to add it to a clock
  // without overflow; NaN and negative infinity become 0.
  if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
  return static_cast<Ticks>(std::llround(seconds * 1e6));
}

Scheduler::~Scheduler() {
  for (auto& s : slots_) {
    if (s.coroutine) s.coroutine.destroy();
    s.coroutine = {};
  }
}

// Takes a free slot or adds one, and resets its fields except the generation, which must survive
// reuse to expose old queue entries. Ids start at 1, so 0 can mean that nothing was scheduled.
uint32_t Scheduler::Allocate(Kind kind, Component* owner) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    // Growth can move every slot, so a Slot reference must not be used after code that may
    // allocate.
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.kind = kind;
  s.clock = Clock::Scaled;
  s.id = ++nextId_;
  s.owner = owner;
  s.object = nullptr;
  s.target.reset();
  s.operation = -1;
  s.interval = 0;
  s.due = 0;
  s.carry = false;
  s.running = false;
  s.stopped = false;
  // Counts the owner's live slots, which lets the cancel and query methods skip their scan at
  // zero. Release or Drop takes it back once.
  if (owner != nullptr) ++owner->scheduled_;
  return index;
}

void Scheduler::Release(uint32_t index) {
  Slot& s = slots_[index];
  if (s.kind == Kind::Free) return;
  if (s.owner != nullptr) --s.owner->scheduled_;
  s.owner = nullptr;
  s.kind = Kind::Free;
  // Queue entries made for this use no longer match and are skipped when they come up.
  ++s.generation;
  s.callback = nullptr;
  s.target.reset();
  if (s.coroutine) {
    auto handle = s.coroutine;
    // Cleared before the frame is destroyed, because destructors of the sequence's locals run
    // there. The slot joins the free list only afterwards, so nothing they schedule can take it.
    s.coroutine = {};
    handle.destroy();
  }
  free_.push_back(index);
}

// A running sequence cannot be destroyed from inside itself; it is dropped when it next suspends.
void Scheduler::Drop(uint32_t index) {
  Slot& s = slots_[index];
  if (s.running) {
    s.stopped = true;
    if (s.owner != nullptr) --s.owner->scheduled_;
    // With the owner detached here, the later Release does not lower its count a second time.
    s.owner = nullptr;
    return;
  }
  Release(index);
}

void Scheduler::Enqueue(uint32_t index, Clock clock, Ticks due) {
  Slot& s = slots_[index];
  s.clock = clock;
  s.due = due;
  // The sequence number breaks ties, so entries with equal due times fire in the order they were
  // queued.
  const Pending p{due, ++seq_, index, s.generation};
  if (clock == Clock::EndOfFrame) {
    endOfFrame_.push_back(p);
    return;
  }
  auto& heap = clock == Clock::Scaled ? scaled_ : unscaled_;
  heap.push_back(p);
  std::push_heap(heap.begin(), heap.end(), Later);
}

Scheduler::Ticks Scheduler::Base(Clock clock) const {
  // Chained timers do not drift: a delay due at 100000 that fires at 116000 and starts another of
  // 100000 gets 200000, not 216000. Work on the other clock counts from that clock's current time.
  if (carrying_ && carryClock_ == clock) return carryBase_;
  return clock == Clock::Unscaled ? unscaledNow_ : scaledNow_;
}

// A negative interval is stored as 0, which Fire takes as a single call, while an interval of zero
// repeats.
void Scheduler::Invoke(Component& owner, int operation, float delay, float interval) {
  const uint32_t index = Allocate(Kind::Invoke, &owner);
  Slot& s = slots_[index];
  s.operation = operation;
  // A repeat shorter than a tick still fires at most once a frame.
  s.interval = interval >= 0 ? std::max<Ticks>(1, ToTicks(interval)) : 0;
  Enqueue(index, Clock::Scaled, Base(Clock::Scaled) + std::max<Ticks>(0, ToTicks(delay)));
}

void Scheduler::CancelInvoke(Component& owner, int operation) {
  if (owner.scheduled_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.kind == Kind::Invoke && s.owner == &owner && (operation < 0 || s.operation == operation)) Release(i);
  }
}

bool Scheduler::IsInvoking(const Component& owner, int operation) const {
  if (owner.scheduled_ == 0) return false;
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
    return s.kind == Kind::Invoke && s.owner == &owner && (operation < 0 || s.operation == operation);
  });
}

TimerId Scheduler::Delay(Component& owner, float seconds, std::function<void()> callback) {
  if (!owner.IsActiveAndEnabled() || !callback) return 0;
  const uint32_t index = Allocate(Kind::Delay, &owner);
  Slot& s = slots_[index];
  s.callback = std::move(callback);
  s.carry = true;
  Enqueue(index, Clock::Scaled, Base(Clock::Scaled) + std::max<Ticks>(0, ToTicks(seconds)));
  return slots_[index].id;
}

void Scheduler::CancelDelay(const Component& owner, TimerId id) {
  if (id == 0 || owner.scheduled_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].kind == Kind::Delay && slots_[i].owner == &owner && slots_[i].id == id) Release(i);
  }
}

void Scheduler::DestroyLater(GameObject& object, float seconds) {
  const uint32_t index = Allocate(Kind::Destroy, nullptr);
  Slot& s = slots_[index];
  s.object = &object;
  // The weak lifetime lets Fire notice that the object has already gone by the time the delay
  // ends.
  s.target = object.Lifetime();
  s.carry = true;
  Enqueue(index, Clock::Scaled, Base(Clock::Scaled) + std::max<Ticks>(0, ToTicks(seconds)));
}

// Runs the sequence at once up to its first wait. The id is read beforehand, since the sequence
// may finish and free its slot during that run.
CoroutineId Scheduler::Start(Component& owner, Coroutine coroutine) {
  if (!owner.IsActiveAndEnabled()) return 0;
  auto handle = coroutine.Release();
  if (!handle) return 0;
  const uint32_t index = Allocate(Kind::Resume, &owner);
  slots_[index].coroutine = handle;
  const CoroutineId id = slots_[index].id;
  Resume(index);
  return id;
}

void Scheduler::StopCoroutine(const Component& owner, CoroutineId id) {
  if (id == 0 || owner.scheduled_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].kind == Kind::Resume && slots_[i].owner == &owner && slots_[i].id == id) Drop(i);
  }
}

void Scheduler::StopSequences(Component& owner) {
  if (owner.scheduled_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    // Invoke calls are left alone, so they outlast a component going inactive; Forget drops them
    // too.
    if (s.owner == &owner && (s.kind == Kind::Resume || s.kind == Kind::Delay)) Drop(i);
  }
}

void Scheduler::Forget(Component& owner) {
  if (owner.scheduled_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].owner == &owner && slots_[i].kind != Kind::Free) Drop(i);
  }
}

void Scheduler::Resume(uint32_t index) {
  auto handle = slots_[index].coroutine;
  slots_[index].running = true;
  // Reset so that a suspension that sets no wait is treated as a wait for the next frame.
  handle.promise().wait = Coroutine::Wait::None;
  handle.resume();
  // The slot index is still ours: a running slot is never released, only marked stopped.
  Slot& s = slots_[index];
  s.running = false;
  // The sequence is suspended or finished by now, so Release may destroy its frame.
  if (s.stopped || handle.done()) {
    Release(index);
    return;
  }
  const auto& promise = handle.promise();
  switch (promise.wait) {
    case Coroutine::Wait::Seconds:
      s.carry = true;
      Enqueue(index, Clock::Scaled, Base(Clock::Scaled) + std::max<Ticks>(0, ToTicks(promise.seconds)));
      break;
    case Coroutine::Wait::SecondsRealtime:
      s.carry = true;
      Enqueue(index, Clock::Unscaled, Base(Clock::Unscaled) + std::max<Ticks>(0, ToTicks(promise.seconds)));
      break;
    case Coroutine::Wait::EndOfFrame:
      s.carry = false;
      Enqueue(index, Clock::EndOfFrame, scaledNow_);
      break;
    case Coroutine::Wait::NextFrame:
    case Coroutine::Wait::None:
      // Due at once, so the next timer step takes it whatever the time scale.
      s.carry = false;
      Enqueue(index, Clock::Scaled, scaledNow_);
      break;
  }
}

// Runs one due slot, with the carry base set for whatever it schedules. Slot fields needed later
// are copied out first, because the called code may free the slot or move the slot storage.
void Scheduler::Fire(uint32_t index) {
  Slot& s = slots_[index];
  const Component* owner = s.owner;
  if (owner != nullptr && owner->IsDestroying()) {
    Release(index);
    return;
  }
  carrying_ = true;
  carryClock_ = s.clock == Clock::Unscaled ? Clock::Unscaled : Clock::Scaled;
  carryBase_ = s.carry ? s.due : (carryClock_ == Clock::Unscaled ? unscaledNow_ : scaledNow_);
  switch (s.kind) {
    case Kind::Invoke: {
      Component* target = s.owner;
      const int operation = s.operation;
      if (s.interval > 0) {
        // Keep the cadence; repeats missed entirely inside a long frame are dropped.
        Ticks next = s.due + s.interval;
        // With due 100, interval 50 and now 230, the next call is 100 + 50 * (130 / 50 + 1) = 250,
        // the first multiple after now.
        if (next <= scaledNow_) next = s.due + s.interval * ((scaledNow_ - s.due) / s.interval + 1);
        carryBase_ = s.due;
        // Queued before the call, so the operation can cancel its own repetition.
        Enqueue(index, Clock::Scaled, next);
      } else {
        carryBase_ = s.due;
        Release(index);
      }
      // Operations live in a deque, so the reference stays valid if the call registers more. An
      // Invoke always has its owner (Invoke takes it by reference), which the analyzer cannot see.
      // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
      target->operations_[static_cast<size_t>(operation)].call();
      break;
    }
    case Kind::Delay: {
      std::function<void()> callback = std::move(s.callback);
      // Released before the call, so the callback runs with its own timer already gone.
      Release(index);
      if (callback) callback();
      break;
    }
    case Kind::Resume:
      Resume(index);
      break;
    case Kind::Destroy: {
      // Checked before Release, which resets the weak lifetime.
      GameObject* object = s.target.expired() ? nullptr : s.object;
      Release(index);
      if (object != nullptr) engine_.Destroy(object);
      break;
    }
    case Kind::Free:
      break;
  }
  carrying_ = false;
}

void Scheduler::RunDue() {
  firing_.clear();
  // Everything due when the step begins; later work waits for the next frame.
  while (!scaled_.empty() && scaled_.front().due <= scaledNow_) {
    std::pop_heap(scaled_.begin(), scaled_.end(), Later);
    firing_.push_back(scaled_.back());
    scaled_.pop_back();
  }
  while (!unscaled_.empty() && unscaled_.front().due <= unscaledNow_) {
    std::pop_heap(unscaled_.begin(), unscaled_.end(), Later);
    firing_.push_back(unscaled_.back());
    unscaled_.pop_back();
  }
  for (size_t i = 0; i < firing_.size(); ++i) {
    const Pending p = firing_[i];
    const Slot& s = slots_[p.slot];
    // An earlier entry in this batch may have cancelled this one or reused its slot.
    if (s.kind == Kind::Free || s.generation != p.generation) continue;
    // A repeating call re-queued itself; this entry is its old one only if the due times match.
    if (s.due != p.due) continue;
    Fire(p.slot);
  }
  firing_.clear();
}

void Scheduler::RunEndOfFrame() {
  firing_.clear();
  // The swap leaves an empty list for new waits, so a sequence that waits for the end of the frame
  // again resumes in the next such step.
  std::swap(firing_, endOfFrame_);
  for (size_t i = 0; i < firing_.size(); ++i) {
    const Pending p = firing_[i];
    const Slot& s = slots_[p.slot];
    if (s.kind == Kind::Free || s.generation != p.generation || s.clock != Clock::EndOfFrame) continue;
    Fire(p.slot);
  }
  firing_.clear();
}

}  // namespace eng
