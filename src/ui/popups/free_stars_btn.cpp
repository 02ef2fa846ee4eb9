/*
 * Builds a looping grow-and-shrink sequence when the component starts, if enabled, and holds its
 * handle until destruction.
 */
#include "ui/popups/free_stars_btn.h"

#include "engine/engine.h"
#include "engine/tween_layer.h"

namespace exitrow {

void FreeStarsBtn::Start() {
  if (isUseAnimation) StartScaleAnimation();
}

void FreeStarsBtn::StartScaleAnimation() {
  gameObject()->SetLocalScale(eng::Vec3::One(startScale));
  // With the defaults, one loop goes from 1 to 2 and back in two seconds.
  pulse_ = GetEngine()
               .GetTweens()
               .Sequence(gameObject())
               .AppendScale(eng::Vec3::One(endScale), duration)
               .AppendScale(eng::Vec3::One(startScale), duration)
               .SetLoops(repeatCount)
               .SetAutoKill(false)
               .Play();
}

// Auto-kill is off, so the sequence has to be ended here.
void FreeStarsBtn::OnDestroy() { pulse_.Kill(); }

}  // namespace exitrow
