#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/vec3.h"

namespace eng {

// The tween layer: moves and scales scene objects over time. Advanced once per frame in the tween
// step, after the per-frame steps; completion callbacks run there. A tween is killed (without its
// completion) when its object is destroyed; it keeps playing while the object is inactive.
class TweenLayer {
 public:
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  // Moves the object's world position to target over duration seconds.
  Tween Move(GameObject* target, Vec3 to, float duration);
  // Scales the object's local scale to target over duration seconds.
  Tween Scale(GameObject* target, Vec3 to, float duration);
  // An empty sequence on the object, to be filled with Append* steps.
  Tween Sequence(GameObject* target);

  // Kills every tween of the object; returns how many. complete: see Tween::Kill.
  int Kill(const GameObject* target, bool complete = false);
  bool IsTweening(const GameObject* target) const;
  size_t ActiveCount() const;

  // The engine's tween step, in seconds or in whole microseconds (as the engine's clocks count, so
  // that frame times add up exactly).
  void Advance(float scaledDelta, float unscaledDelta);
  void AdvanceTicks(int64_t scaledMicros, int64_t unscaledMicros);

 private:
  friend class Tween;
  enum class StepKind : uint8_t { Move, Scale, Interval, Callback };
  struct Step {
    StepKind kind;
    Vec3 to;
    float duration;
    std::function<void()> callback;
  };
  struct Entry {
    uint64_t id;
    GameObject* target;
    WeakLifetime alive;
    std::vector<Step> steps;
    size_t step = 0;
    int64_t elapsed = 0;  // microseconds into the current step
    bool stepBegun = false;
    Vec3 from;
    Ease ease = kDefaultEase;
    int loops = 1;
    uint32_t completedLoops = 0;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool playing = true;
    bool killed = false;
    bool fresh = true;  // made this frame: starts with the next tween step
    std::function<void()> onComplete;
  };
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  Tween Make(GameObject* target);
  void Run(Entry& e, int64_t dt);
  void Apply(Entry& e, const Step& s, float t);
  bool NextStep(Entry& e);
  void KillEntry(Entry& e, bool complete);

  std::vector<std::unique_ptr<Entry>> entries_;  // by rising id; stable while callbacks add tweens
  std::vector<std::unique_ptr<Entry>> spare_;    // finished entries, reused by Make
  uint64_t nextId_ = 0;
  int advancing_ = 0;
};

}  // namespace eng
