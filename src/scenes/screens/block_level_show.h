#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/rect_area.h"

namespace exitrow {

// One piece of a level item's miniature board. Its size and picture come from its template; the
// rectangle and the image are looked up once and kept.
class BlockLevelShow : public eng::Component {
 public:
  eng::RectArea* GetRect();
  eng::Image* GetImage();

 private:
  eng::RectArea* rect_ = nullptr;
  eng::Image* image_ = nullptr;
};

}  // namespace exitrow
