#pragma once

#include <cstdint>
#include <functional>

#include "engine/vec3.h"

namespace eng {

class GameObject;
class TweenLayer;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };
float Evaluate(Ease ease, float t);

// A handle to a tween of the tween layer: a sequence of steps played on one scene object. A handle
// whose tween has been killed (or has completed and auto-killed) is inert: calls on it do nothing.
// Every setter returns the handle, so a tween is built in one expression:
//   tweens.Move(block, target, 0.3f).OnComplete([this] { ... });
//   tweens.Sequence(button).AppendScale(Vec3::One(2), 1).AppendScale(Vec3::One(1), 1).SetLoops(-1);
// Each step starts from the value the object has when the step begins. Tweens start playing on the
// next tween step of the frame loop; they use game time unless SetIgnoreTimeScale(true).
class Tween {
 public:
  Tween() = default;

  Tween& AppendMove(Vec3 target, float duration);
  Tween& AppendScale(Vec3 target, float duration);
  Tween& AppendInterval(float duration);
  Tween& AppendCallback(std::function<void()> callback);
  // Easing of every move and scale step (default OutQuad).
  Tween& SetEase(Ease ease);
  // Number of plays; -1 repeats for ever. Each loop restarts from the first step.
  Tween& SetLoops(int loops);
  // false: the tween stays (paused at its end) after it completes, and can be restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetIgnoreTimeScale(bool ignore);
  // Runs once, in the tween step in which the last loop ends. Not run when the tween is killed.
  Tween& OnComplete(std::function<void()> callback);
  Tween& Play();
  Tween& Pause();
  Tween& Restart();
  // complete: jump to the end values and run the completion first.
  void Kill(bool complete = false);

  bool IsActive() const;
  bool IsPlaying() const;
  uint32_t CompletedLoops() const;

 private:
  friend class TweenLayer;
  Tween(TweenLayer* layer, uint64_t id) : layer_(layer), id_(id) {}
  TweenLayer* layer_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace eng
