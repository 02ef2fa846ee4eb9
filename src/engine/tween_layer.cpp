#include "engine/tween_layer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/scheduler.h"

namespace eng {

TweenLayer::Entry* TweenLayer::Find(uint64_t id) {
  return const_cast<Entry*>(static_cast<const TweenLayer*>(this)->Find(id));
}

const TweenLayer::Entry* TweenLayer::Find(uint64_t id) const {
  // Entries are made with rising ids and keep their order.
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const std::unique_ptr<Entry>& e, uint64_t wanted) { return e->id < wanted; });
  return at != entries_.end() && (*at)->id == id && !(*at)->killed ? at->get() : nullptr;
}

Tween TweenLayer::Make(GameObject* target) {
  if (target == nullptr || target->IsDestroying()) return Tween{};
  std::unique_ptr<Entry> e;
  if (spare_.empty()) {
    e = std::make_unique<Entry>();
  } else {
    // A finished tween's entry, with the room of its steps: a tween started every frame allocates
    // nothing once the layer has seen as many at once.
    e = std::move(spare_.back());
    spare_.pop_back();
    std::vector<Step> steps = std::move(e->steps);
    steps.clear();
    *e = Entry{};
    e->steps = std::move(steps);
  }
  e->id = ++nextId_;
  e->target = target;
  e->alive = target->Lifetime();
  e->fresh = advancing_ > 0;
  entries_.push_back(std::move(e));
  return Tween(this, nextId_);
}

Tween TweenLayer::Move(GameObject* target, Vec3 to, float duration) { return Make(target).AppendMove(to, duration); }

Tween TweenLayer::Scale(GameObject* target, Vec3 to, float duration) { return Make(target).AppendScale(to, duration); }

Tween TweenLayer::Sequence(GameObject* target) { return Make(target); }

int TweenLayer::Kill(const GameObject* target, bool complete) {
  int killed = 0;
  // By index: a completion may start tweens.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.killed || e.target != target) continue;
    KillEntry(e, complete);
    ++killed;
  }
  return killed;
}

bool TweenLayer::IsTweening(const GameObject* target) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return !e->killed && e->playing && e->target == target; });
}

// Counts paused tweens and finished ones that were kept, which IsTweening leaves out.
size_t TweenLayer::ActiveCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->killed; }));
}

void TweenLayer::KillEntry(Entry& e, bool complete) {
  if (e.killed) return;
  if (complete && !e.alive.expired()) {
    // Starts at the current step, and later targets overwrite earlier ones, so the object ends at
    // the last Move and Scale values. Callback steps are not run.
    for (size_t i = e.step; i < e.steps.size(); ++i) {
      const Step& s = e.steps[i];
      if (s.kind == StepKind::Move) e.target->SetPosition(s.to);
      if (s.kind == StepKind::Scale) e.target->SetLocalScale(s.to);
    }
    // Marked before the completion runs, so a Kill from inside it finds nothing left to do.
    e.killed = true;
    std::function<void()> done = std::move(e.onComplete);
    if (done) done();
    return;
  }
  e.killed = true;
  e.onComplete = nullptr;
}

void TweenLayer::Apply(Entry& e, const Step& s, float t) {
  const float k = Evaluate(e.ease, t);
  if (s.kind == StepKind::Move) {
    // The end value is set directly, so rounding in Lerp cannot leave the object slightly off
    // target.
    e.target->SetPosition(t >= 1 ? s.to : Lerp(e.from, s.to, k));
  } else if (s.kind == StepKind::Scale) {
    e.target->SetLocalScale(t >= 1 ? s.to : Lerp(e.from, s.to, k));
  }
}

// Moves to the next step; false when the tween has finished (completion already run).
bool TweenLayer::NextStep(Entry& e) {
  ++e.step;
  e.elapsed = 0;
  e.stepBegun = false;
  if (e.step < e.steps.size()) return true;
  ++e.completedLoops;
  if (e.loops >= 0 && e.completedLoops >= static_cast<uint32_t>(e.loops)) {
    e.playing = false;
    if (e.autoKill) e.killed = true;
    // Taken out before the call, so that a new completion set by the callback on a kept tween is
    // not overwritten: the old one goes back only into an empty slot.
    std::function<void()> done = std::move(e.onComplete);
    if (done) done();
    // Kept tweens can complete again after a restart.
    if (!e.killed && !e.onComplete) e.onComplete = std::move(done);
    return false;
  }
  e.step = 0;
  return true;
}

void TweenLayer::Run(Entry& e, int64_t dt) {
  if (e.steps.empty()) {
    e.step = 0;
    // With no steps, all plays end at once: for 3 loops this sets 2, and NextStep makes it 3 and
    // completes.
    e.completedLoops = static_cast<uint32_t>(std::max(e.loops, 1)) - 1;
    NextStep(e);
    return;
  }
  int64_t remaining = dt;
  // Zero-length steps would otherwise loop for ever in a tween that repeats for ever.
  for (int guard = 0; guard < 10000 && e.playing && !e.killed; ++guard) {
    // Checked on every pass, because a callback in an earlier step may have destroyed the object
    // that the raw target pointer refers to.
    if (e.alive.expired()) {
      e.killed = true;
      return;
    }
    const size_t index = e.step;
    Step& s = e.steps[index];
    if (!e.stepBegun) {
      e.stepBegun = true;
      e.elapsed = 0;
      // Read again in each loop: a lone Move to x = 5 that repeats starts its second loop at 5, so
      // it stands still unless something else moves the object.
      if (s.kind == StepKind::Move) e.from = e.target->Position();
      if (s.kind == StepKind::Scale) e.from = e.target->LocalScale();
    }
    if (s.kind == StepKind::Callback) {
      // The callback may append steps to its own tween, which can reallocate the vector and leave
      // s dangling. It therefore runs from a local and is put back by index for the next loop.
      std::function<void()> call = std::move(s.callback);
      if (call) call();
      if (index < e.steps.size() && !e.steps[index].callback) e.steps[index].callback = std::move(call);
      if (e.killed || !e.playing) return;
      if (!NextStep(e)) return;
      continue;
    }
    const int64_t duration = std::max<int64_t>(0, Scheduler::ToTicks(s.duration));
    const int64_t need = duration - e.elapsed;
    if (remaining < need) {
      e.elapsed += remaining;
      Apply(e, s, static_cast<float>(static_cast<double>(e.elapsed) / static_cast<double>(duration)));
      return;
    }
    // Time left over goes to the next step: with steps of 0.3 s and 0.5 s, a 0.4 s frame ends the
    // first and takes the second to 0.1 / 0.5 = 0.2.
    remaining -= std::max<int64_t>(need, 0);
    Apply(e, s, 1);
    if (!NextStep(e)) return;
    // Nothing left of this frame: the next step begins next frame (unless it takes no time).
    if (remaining <= 0) {
      const Step& next = e.steps[e.step];
      if (next.kind != StepKind::Callback && Scheduler::ToTicks(next.duration) > 0) return;
    }
  }
}

void TweenLayer::Advance(float scaledDelta, float unscaledDelta) {
  AdvanceTicks(Scheduler::ToTicks(scaledDelta), Scheduler::ToTicks(unscaledDelta));
}

void TweenLayer::AdvanceTicks(int64_t scaledMicros, int64_t unscaledMicros) {
  ++advancing_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.killed || !e.playing || e.fresh) continue;
    Run(e, e.ignoreTimeScale ? unscaledMicros : scaledMicros);
  }
  --advancing_;
  for (auto& e : entries_) e->fresh = false;
  // Finished entries go to the spares, the others keep their order (std::stable_partition would
  // allocate a buffer).
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::unique_ptr<Entry>& e = entries_[i];
    if (!e->killed) {
      if (kept != i) entries_[kept] = std::move(e);
      ++kept;
      continue;
    }
    // Let go of what the tween held (its callbacks' captures) now, not when the entry is reused.
    e->onComplete = nullptr;
    for (Step& step : e->steps) step.callback = nullptr;
    spare_.push_back(std::move(e));
  }
  entries_.resize(kept);
}

}  // namespace eng
