/*
 * Works out the safe area on each call, so without an explicit area it follows later SetScreen
 * changes.
 */
#include "platform/headless/headless_app_facilities.h"

namespace platform::headless {

ScreenRect HeadlessAppFacilities::SafeArea() const {
  if (safeArea_) return *safeArea_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

}  // namespace platform::headless
