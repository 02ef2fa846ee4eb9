#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/rect_area.h"
#include "support/orientation_placement.h"

namespace exitrow {

// On a screen wider than tall, lays a square and a panel side by side in the middle of the rect area
// on its object: the square on the left, as large as the room leaves (between minSide and maxSide),
// and the panel at its own size on its right. Both are centred on the height below `top`. On a
// portrait screen both keep the placements they were built with. It follows a resized window in the
// frame it sees it.
class SideBySide : public eng::Component {
 public:
  // Scene settings.
  eng::RectArea* square = nullptr;
  eng::RectArea* panel = nullptr;
  float minSide = 0;
  float maxSide = 0;
  // Between the square and the panel (room for what the square shows beside itself).
  float gap = 0;
  // Clear at the left, right and bottom edges; the room kept at the top (a title, a back button).
  float margin = 0;
  float top = 0;

  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  std::optional<RectPlacement> squarePortrait_;
  std::optional<RectPlacement> panelPortrait_;
  bool landscape_ = false;
};

}  // namespace exitrow
