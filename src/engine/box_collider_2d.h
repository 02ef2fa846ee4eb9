#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

// A 2D hit shape: an axis-aligned box around its object's position (plus offset), sized in the
// object's local units and scaled with it. It takes part in hit tests while enabled and active, on
// its object's layer.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;

  // Edges included.
  bool OverlapPoint(Vec2 world) const;

  void Awake() override;
  ~BoxCollider2D() override;

 private:
  class Physics2D* physics_ = nullptr;
};

}  // namespace eng
