#pragma once

#include <vector>

#include "engine/vec3.h"

namespace eng {

class BoxCollider2D;

// The 2D point hit test against the hit shapes of the loaded scenes.
class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int LayerMask(int layer) { return 1 << layer; }

  // The first hit shape (in creation order) that is enabled, active, on a layer of the mask and
  // contains the point; null when none does.
  BoxCollider2D* OverlapPoint(Vec2 world, int layerMask = kAllLayers) const;
  std::vector<BoxCollider2D*> OverlapPointAll(Vec2 world, int layerMask = kAllLayers) const;

 private:
  friend class BoxCollider2D;
  std::vector<BoxCollider2D*> colliders_;
};

}  // namespace eng
