/*
 * Turns the screen's safe area into corner offsets for one rect area. Start measures the insets in
 * pixels and signs up for window changes, which measure again; UpdateUI then applies the stored
 * values every frame. Measuring and applying are separate, so a rotation takes effect through the
 * fields they share.
 */
#include "support/adjust_rect_transform_for_safe_area.h"

#include "base/log.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "support/canvas_safe_area_fit.h"
#include "support/multiple_window.h"
#include "support/ratio_resolution.h"

namespace exitrow {

void AdjustRectTransformForSafeArea::Start() {
  rectT = GetComponent<eng::RectArea>();
  const platform::ScreenRect safe = Measure();
  const eng::Engine& engine = GetEngine();
  eng::Log::Info("Width : {0} - Height: {1}", engine.ScreenWidth(), engine.ScreenHeight());
  eng::Log::Info("Safe Area Width : {0} - Height: {1}", safe.width, safe.height);
  eng::Log::Info("Width Screen Safe : {0},Height Screen Safe : {1}   ", widthScreenSafe, heightScreenSafe);
  // A window that changes size (a rotation, a resized desktop window) is measured again, so it gets
  // the insets a fresh start at that size would.
  if (MultipleWindow::instance != nullptr) MultipleWindow::instance->AddWindowChange(this);
}

platform::ScreenRect AdjustRectTransformForSafeArea::Measure() {
  const eng::Engine& engine = GetEngine();
  const platform::ScreenRect safe = SafeAreaOf(engine);
  // Both fields get the same single inset, so opposite edges start out equal before the additions
  // for the screen's shape.
  widthScreenSafe = heightScreenSafe = static_cast<float>(SafeInsetOf(engine, safe));
  GetResolutionSafe();
  // Has to follow GetResolutionSafe, which sets a banner height whether or not the banner is
  // wanted.
  if (!adjustForBannerAd) bannerHeight = 0;
  return safe;
}

// Picks the additions by screen ratio: above ratioTablet the phone values apply, otherwise the
// tablet ones. Between ratioTablet and 2 the addition grows with the ratio: an inset of 80 with r
// = 1.8 and an addition of 10 gives 80 + 18 = 98. Both insets are assigned afresh before the
// cutouts are added, so measuring again does not pile them up.
void AdjustRectTransformForSafeArea::GetResolutionSafe() {
  const float r = RatioResolution::GetResolution();
  if (r > ratioTablet) {
    bannerHeight = bannerHeightMobile;
    if (r >= 2) {
      widthSafe = widthScreenSafe + addWidthScreenRatioLarge2;
      heightSafe = heightScreenSafe + addHeightcreenRatioLarge2;
    } else {
      widthSafe = widthScreenSafe + r * addWidthScreenNormal;
      heightSafe = heightScreenSafe + r * addHeightScreenNormal;
    }
    offSetMax = originOffSetMax;
    offSetMin = originOffSetMin;
  } else {
    bannerHeight = bannerHeightTable;
    widthSafe = widthScreenSafe + addWidthScreenRatioTablet;
    heightSafe = heightScreenSafe + addHeightcreenRatioTablet;
    offSetMax = originOffSetMax + addOffSetMaxTablet;
    offSetMin = originOffSetMin + addOffSetMinTablet;
  }
  for (const eng::Rect& cutout : cutouts) {
    widthSafe += cutout.height;
    heightSafe += cutout.height;
  }
}

// Pixel insets are divided by the scale, but bannerHeight is added undivided, as it is already in
// rect units. In portrait with a divisor of 2, a heightSafe of 88 and a banner of 100, the bottom
// edge rises by 44 + 100 = 144. In landscape the insets move to the sides and the banner stays at
// the bottom.
void AdjustRectTransformForSafeArea::UpdateUI() {
  if (rectT == nullptr) return;
  const float divisor = ratio > 0 ? ratio : eng::CanvasScaleOf(*gameObject());
  // A canvas without a usable scale leaves the offsets as they were instead of dividing by zero.
  if (divisor <= 0) return;
  const eng::Engine& engine = GetEngine();
  if (engine.ScreenWidth() > engine.ScreenHeight()) {
    rectT->SetOffsetMax({-widthSafe / divisor, offSetMax.y});
    rectT->SetOffsetMin({heightSafe / divisor, offSetMin.y + bannerHeight});
  } else {
    rectT->SetOffsetMax({offSetMax.x, -widthSafe / divisor});
    rectT->SetOffsetMin({offSetMin.x, heightSafe / divisor + bannerHeight});
  }
}

}  // namespace exitrow
