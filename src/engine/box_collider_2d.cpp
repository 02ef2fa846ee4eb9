/*
 * Keeps the collider in the physics list from Awake to destruction and tests world points against
 * its scaled, unrotated box.
 */
#include "engine/box_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

void BoxCollider2D::Awake() {
  physics_ = &GetEngine().GetPhysics();
  physics_->colliders_.push_back(this);
}

BoxCollider2D::~BoxCollider2D() {
  // Null when Awake never ran.
  if (physics_ != nullptr) std::erase(physics_->colliders_, this);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  const Vec3 at = gameObject()->Position();
  const Vec3 scale = gameObject()->LossyScale();
  const float cx = at.x + offset.x * scale.x;
  const float cy = at.y + offset.y * scale.y;
  // A mirrored (negative) scale would otherwise give a negative half extent that no point could
  // satisfy.
  const float hx = std::fabs(size.x * scale.x) / 2;
  const float hy = std::fabs(size.y * scale.y) / 2;
  return world.x >= cx - hx && world.x <= cx + hx && world.y >= cy - hy && world.y <= cy + hy;
}

}  // namespace eng
