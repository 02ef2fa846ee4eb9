#pragma once

#include "engine/component.h"
#include "engine/rect_area.h"
#include "engine/vec3.h"

namespace exitrow {

// Where a rect area goes: its anchors, pivot, position and size (engine/rect_area.h).
struct RectPlacement {
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 anchoredPosition;
  eng::Vec2 sizeDelta{100, 100};

  // The placement the area has now.
  static RectPlacement Of(const eng::RectArea& area);
  void ApplyTo(eng::RectArea& area) const;
};

// Gives the rect area on its object one of two placements by the screen's shape: `landscape` on a
// screen wider than tall, `portrait` otherwise (squares included). It follows a rotation or a resized
// window in the frame it sees it, so a live resize ends in the layout a fresh start would have.
class OrientationPlacement : public eng::Component {
 public:
  // Scene settings.
  RectPlacement portrait;
  RectPlacement landscape;

  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }
  void Update() override { Apply(); }
  // Applies the placement of the screen's current shape, if it is not the one applied last.
  void Apply();

 private:
  int applied_ = -1;  // -1 none yet, 0 portrait, 1 landscape
};

}  // namespace exitrow
