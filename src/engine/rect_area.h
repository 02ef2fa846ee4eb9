#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

// The rectangle of an interface element, in pixels of the reference layout: a size, anchors in the
// parent rectangle (0..1), a pivot and an offset of the pivot from the anchors. Later layouts fill it.
class RectArea : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;

  float width() const { return size.x; }
  float height() const { return size.y; }
};

}  // namespace eng
