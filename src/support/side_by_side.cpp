/*
 * Remembers the portrait placements of a square and a panel, computes a centred row for them on
 * landscape screens, and puts the remembered placements back on the return to portrait.
 */
#include "support/side_by_side.h"

#include <algorithm>

#include "engine/engine.h"

namespace exitrow {

void SideBySide::Apply() {
  auto* area = GetComponent<eng::RectArea>();
  if (area == nullptr || square == nullptr || panel == nullptr) return;
  // Built in portrait: those are the placements to go back to.
  if (!squarePortrait_) squarePortrait_ = RectPlacement::Of(*square);
  if (!panelPortrait_) panelPortrait_ = RectPlacement::Of(*panel);
  const eng::Engine& engine = GetEngine();
  const bool landscape = engine.ScreenWidth() > engine.ScreenHeight();
  if (!landscape) {
    // Restores only on the way back from landscape; during portrait neither area is written.
    if (landscape_) {
      squarePortrait_->ApplyTo(*square);
      panelPortrait_->ApplyTo(*panel);
    }
    landscape_ = false;
    return;
  }
  landscape_ = true;
  const eng::Vec2 room = area->Size();
  const eng::Vec2 panelSize = panelPortrait_->sizeDelta;
  // With room 1600 × 900, margin 20, gap 40, top 100 and a panel 500 wide, the width leaves 1020
  // and the height 780, so side is 780 before the limits. std::clamp needs minSide <= maxSide.
  const float side =
      std::clamp(std::min(room.x - 2 * margin - gap - panelSize.x, room.y - top - margin), minSide, maxSide);
  const float width = side + gap + panelSize.x;
  const float y = (margin - top) / 2;
  const eng::Vec2 middle{0.5f, 0.5f};
  // In that example width is 1320, which puts the square's centre at x -270 and the panel's at
  // 410, leaving the gap of 40 between them.
  RectPlacement{middle, middle, middle, {(side - width) / 2, y}, {side, side}}.ApplyTo(*square);
  RectPlacement{middle, middle, middle, {(width - panelSize.x) / 2, y}, panelSize}.ApplyTo(*panel);
}

}  // namespace exitrow
