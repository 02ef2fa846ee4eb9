/*
 * Scans the colliders in list order, testing each for activity, layer and the point; one query
 * stops at the first hit, the other gathers them all.
 */
#include "engine/physics_2d.h"

#include "engine/box_collider_2d.h"
#include "engine/game_object.h"

namespace eng {

namespace {
bool Candidate(const BoxCollider2D& c, int layerMask) {
  if (!c.IsActiveAndEnabled()) return false;
  const int layer = c.gameObject()->layer;
  // Shifting by a negative count, or by 32 or more, is undefined, so such layers match only
  // kAllLayers.
  return layerMask == Physics2D::kAllLayers || (layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0);
}
}  // namespace

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) const {
  for (BoxCollider2D* c : colliders_) {
    if (Candidate(*c, layerMask) && c->OverlapPoint(world)) return c;
  }
  return nullptr;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 world, int layerMask) const {
  std::vector<BoxCollider2D*> hits;
  for (BoxCollider2D* c : colliders_) {
    if (Candidate(*c, layerMask) && c->OverlapPoint(world)) hits.push_back(c);
  }
  return hits;
}

}  // namespace eng
