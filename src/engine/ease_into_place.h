#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

// Lets a picture ease after its parent's small jumps instead of jumping with it: when the parent
// moves by less than maxJump world units in a frame (a block snapping into its cell), the picture
// keeps where it was drawn and glides the rest of the way, the distance left shrinking by e every
// smoothSeconds. A larger jump (a board set up, an undo) is followed at once. It ends exactly at its
// resting place under the parent, and only ever moves the picture, never the parent. The parent is
// taken to be unscaled and unrotated (a block's root).
class EaseIntoPlace : public Component {
 public:
  float smoothSeconds = 0.045f;
  float maxJump = 1.0f;

  // Put back in place when hidden, so a pooled picture comes back where it rests.
  void OnDisable() override;
  void Update() override;

 private:
  bool hasRest_ = false;
  bool tracking_ = false;
  Vec3 rest_;
  Vec3 lastParent_;
  Vec3 offset_;
};

}  // namespace eng
