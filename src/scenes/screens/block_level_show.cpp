/*
 * Finds each component on first use and caches it; a null result is looked up again.
 */
#include "scenes/screens/block_level_show.h"

namespace exitrow {

eng::RectArea* BlockLevelShow::GetRect() {
  if (rect_ == nullptr) rect_ = GetComponent<eng::RectArea>();
  return rect_;
}

eng::Image* BlockLevelShow::GetImage() {
  if (image_ == nullptr) image_ = GetComponent<eng::Image>();
  return image_;
}

}  // namespace exitrow
