#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

// The hint hand: a pointer graphic that, once activated with two world points, appears at the first
// and glides to the second, rests, and starts over, until deactivated. It lives on the graphic's
// object; Activate shows the object, Deactivate hides it.
class HintHand : public Component {
 public:
  float glideSeconds = 1.0f;
  float restSeconds = 0.35f;

  void Activate(Vec3 from, Vec3 to);
  void Deactivate();
  bool IsGliding() const { return gliding_; }
  Vec3 from() const { return from_; }
  Vec3 to() const { return to_; }

  void Update() override;

 private:
  Vec3 from_;
  Vec3 to_;
  float clock_ = 0;
  bool gliding_ = false;
};

}  // namespace eng
