#include "engine/ease_into_place.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace eng {

namespace {
// Closer than this the picture is put in place: the eye cannot tell a thousandth of a cell.
constexpr float kSettled = 0.001f;
}  // namespace

void EaseIntoPlace::OnDisable() {
  if (hasRest_) gameObject()->SetLocalPosition(rest_);
  offset_ = Vec3::Zero();
  tracking_ = false;
}

void EaseIntoPlace::Update() {
  GameObject* self = gameObject();
  const GameObject* parent = self->Parent();
  if (parent == nullptr) return;
  const Vec3 at = parent->Position();
  if (!tracking_) {
    tracking_ = true;
    if (!hasRest_) rest_ = self->LocalPosition();
    hasRest_ = true;
    lastParent_ = at;
    offset_ = Vec3::Zero();
    return;
  }
  const Vec3 moved = at - lastParent_;
  lastParent_ = at;
  offset_ = moved.Length() < maxJump ? offset_ - moved : Vec3::Zero();
  offset_ = offset_ * std::exp(-GetEngine().DeltaTime() / smoothSeconds);
  if (offset_.Length() < kSettled) offset_ = Vec3::Zero();
  self->SetLocalPosition(rest_ + offset_);
}

}  // namespace eng
