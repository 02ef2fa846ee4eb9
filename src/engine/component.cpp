/*
 * Ties a component to its object and engine. Name and active state come from the owning object,
 * while delayed calls, timers and sequences are handed to the engine's scheduler. What the
 * component keeps itself is its flags and its named operations, which the scheduler is given by
 * index. GetEngine dereferences object_, so whatever goes through the scheduler needs an attached
 * component.
 */
#include "engine/component.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/type_name.h"

namespace eng {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }

const std::string& Component::name() const { return object_->name; }

// False from the moment Destroy is called, even though OnDisable runs later, when the component is
// freed.
bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ != nullptr && object_->activeInHierarchy() && !IsDestroying();
}

// Before Awake just the flag is stored, and Engine::Wake reads it later. Sequences already running
// are not stopped here, unlike in ComponentBecameInactive.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_ || IsDestroying()) return;
  if (enabled) {
    if (object_->activeInHierarchy() && !enabledHookRan_) GetEngine().ComponentBecameActive(*this);
  } else if (enabledHookRan_) {
    // Cleared first, so an OnDisable that also deactivates the object does not run the hook a
    // second time.
    enabledHookRan_ = false;
    OnDisable();
  }
}

// A known name is replaced in place and keeps its index, so calls already scheduled by that index
// still refer to it.
void Component::RegisterOperation(std::string operationName, std::function<void()> operation) {
  const int index = FindOperation(operationName);
  if (index >= 0) {
    operations_[static_cast<size_t>(index)].call = std::move(operation);
    return;
  }
  operations_.push_back(Operation{std::move(operationName), std::move(operation)});
}

int Component::FindOperation(std::string_view operationName) const {
  for (size_t i = 0; i < operations_.size(); ++i) {
    if (operations_[i].name == operationName) return static_cast<int>(i);
  }
  return -1;
}

bool Component::HasOperation(std::string_view operationName) const { return FindOperation(operationName) >= 0; }

void Component::Invoke(std::string_view operationName, float delaySeconds) {
  InvokeRepeating(operationName, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view operationName, float delaySeconds, float intervalSeconds) {
  if (IsDestroying()) return;
  const int index = FindOperation(operationName);
  if (index < 0) {
    Log::Warning("Invoke: {0} has no operation named \"{1}\".", TypeName(typeid(*this)), operationName);
    return;
  }
  GetEngine().GetScheduler().Invoke(*this, index, delaySeconds, intervalSeconds);
}

void Component::CancelInvoke(std::string_view operationName) {
  const int index = FindOperation(operationName);
  if (index >= 0) GetEngine().GetScheduler().CancelInvoke(*this, index);
}

// Index -1 stands for every operation of this component.
void Component::CancelInvoke() { GetEngine().GetScheduler().CancelInvoke(*this, -1); }

bool Component::IsInvoking(std::string_view operationName) const {
  const int index = FindOperation(operationName);
  return index >= 0 && GetEngine().GetScheduler().IsInvoking(*this, index);
}

bool Component::IsInvoking() const { return GetEngine().GetScheduler().IsInvoking(*this, -1); }

TimerId Component::Delay(float seconds, std::function<void()> callback) {
  return GetEngine().GetScheduler().Delay(*this, seconds, std::move(callback));
}

void Component::CancelDelay(TimerId id) { GetEngine().GetScheduler().CancelDelay(*this, id); }

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
  return GetEngine().GetScheduler().Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineId id) { GetEngine().GetScheduler().StopCoroutine(*this, id); }

void Component::StopAllCoroutines() { GetEngine().GetScheduler().StopSequences(*this); }

}  // namespace eng
