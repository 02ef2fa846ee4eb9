/*
 * Computes easing curves and edits tweens whose state lives in a TweenLayer. A Tween acts as a
 * handle: each operation looks its id up in the layer again, so without a layer or a matching
 * entry it changes nothing, and the queries answer false or 0. The Append calls queue steps on the
 * entry, and the setters change settings shared by the whole queue.
 */
#include "engine/tween.h"

#include <cmath>
#include <numbers>

#include "engine/tween_layer.h"

namespace eng {

float Evaluate(Ease ease, float t) {
  // Both ends return exact values, so rounding in a curve can't leave a finished move slightly off
  // its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      constexpr float kC1 = 1.70158f;
      constexpr float kC3 = kC1 + 1;
      const float u = t - 1;
      // Overshoots before settling: t = 0.5 gives about 1.09, so callers must accept results above
      // 1.
      return 1 + kC3 * u * u * u + kC1 * u * u;
    }
  }
  return t;
}

Tween& Tween::AppendMove(Vec3 target, float duration) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    e->steps.push_back(TweenLayer::Step{TweenLayer::StepKind::Move, target, duration, {}});
  }
  return *this;
}

Tween& Tween::AppendScale(Vec3 target, float duration) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    e->steps.push_back(TweenLayer::Step{TweenLayer::StepKind::Scale, target, duration, {}});
  }
  return *this;
}

Tween& Tween::AppendInterval(float duration) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    e->steps.push_back(TweenLayer::Step{TweenLayer::StepKind::Interval, {}, duration, {}});
  }
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    e->steps.push_back(TweenLayer::Step{TweenLayer::StepKind::Callback, {}, 0, std::move(callback)});
  }
  return *this;
}

// The ease is stored on the tween, not on the step appended last, so a second call replaces the
// first.
Tween& Tween::SetEase(Ease ease) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  // Any negative count is stored as -1 and 0 counts as one run: -5 becomes -1, 0 becomes 1, 3
  // stays 3.
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->onComplete = std::move(callback);
  return *this;
}

// A tween paused midway keeps its step and elapsed time. The check for an empty queue is needed
// because step 0 of 0 would otherwise count as finished.
Tween& Tween::Play() {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    // A finished tween that was kept plays again from the start.
    if (!e->steps.empty() && e->step >= e->steps.size()) {
      e->step = 0;
      e->completedLoops = 0;
    }
    e->playing = true;
  }
  return *this;
}

Tween& Tween::Pause() {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) e->playing = false;
  return *this;
}

// Rewinds from any state, paused or midway; clearing stepBegun marks the first step as not yet
// begun.
Tween& Tween::Restart() {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) {
    e->step = 0;
    e->elapsed = 0;
    e->stepBegun = false;
    e->completedLoops = 0;
    e->playing = true;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto* e = layer_ ? layer_->Find(id_) : nullptr) layer_->KillEntry(*e, complete);
}

bool Tween::IsActive() const { return layer_ != nullptr && layer_->Find(id_) != nullptr; }

bool Tween::IsPlaying() const {
  const auto* e = layer_ ? layer_->Find(id_) : nullptr;
  return e != nullptr && e->playing;
}

// 0 means either that no loop has finished or that the tween is gone; IsActive tells the two
// apart.
uint32_t Tween::CompletedLoops() const {
  const auto* e = layer_ ? layer_->Find(id_) : nullptr;
  return e != nullptr ? e->completedLoops : 0;
}

}  // namespace eng
