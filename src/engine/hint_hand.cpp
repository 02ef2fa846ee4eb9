/*
 * Moves its object along an eased path from one point to another and holds it there, wrapping one
 * clock to repeat the trip until stopped.
 */
#include "engine/hint_hand.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/tween.h"

namespace eng {

void HintHand::Activate(Vec3 from, Vec3 to) {
  from_ = from;
  to_ = to;
  clock_ = 0;
  gliding_ = true;
  gameObject()->SetPosition(from);
  gameObject()->SetActive(true);
}

void HintHand::Deactivate() {
  gliding_ = false;
  gameObject()->SetActive(false);
}

void HintHand::Update() {
  if (!gliding_) return;
  const float cycle = glideSeconds + restSeconds;
  if (cycle <= 0) {
    gameObject()->SetPosition(to_);
    return;
  }
  clock_ = std::fmod(clock_ + GetEngine().DeltaTime(), cycle);
  // With the defaults the cycle is 1.35 s: a clock of 1.2 clamps t to 1, the rest at to_.
  const float t = glideSeconds > 0 ? std::fmin(clock_ / glideSeconds, 1.0f) : 1.0f;
  gameObject()->SetPosition(Lerp(from_, to_, Evaluate(Ease::InOutSine, t)));
}

}  // namespace eng
