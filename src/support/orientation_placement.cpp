/*
 * Copies placements between rect areas and plain values, and moves an area to its portrait or
 * landscape placement when the screen's shape changes.
 */
#include "support/orientation_placement.h"

#include "engine/engine.h"

namespace exitrow {

RectPlacement RectPlacement::Of(const eng::RectArea& area) {
  return {area.anchorMin, area.anchorMax, area.pivot, area.anchoredPosition, area.sizeDelta};
}

void RectPlacement::ApplyTo(eng::RectArea& area) const {
  area.anchorMin = anchorMin;
  area.anchorMax = anchorMax;
  area.pivot = pivot;
  area.anchoredPosition = anchoredPosition;
  area.sizeDelta = sizeDelta;
}

void OrientationPlacement::Apply() {
  auto* area = GetComponent<eng::RectArea>();
  if (area == nullptr) return;
  const eng::Engine& engine = GetEngine();
  const int shape = engine.ScreenWidth() > engine.ScreenHeight() ? 1 : 0;
  // Without a change of shape nothing is written, so other code's edits to the area last until the
  // next one.
  if (shape == applied_) return;
  applied_ = shape;
  (shape == 1 ? landscape : portrait).ApplyTo(*area);
}

}  // namespace exitrow
