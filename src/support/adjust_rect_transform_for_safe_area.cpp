/*
 * Works out in Start how far the safe area falls short of the screen, adds the settings for the
 * screen's ratio, and applies the result as corner offsets in each Update. The pixel insets stay
 * as measured; the division into rect units and the choice of edges are repeated every frame, so a
 * rotation is followed without measuring again.
 */
#include "support/adjust_rect_transform_for_safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/app_facilities.h"
#include "platform/services.h"
#include "support/ratio_resolution.h"

namespace exitrow {

namespace {

// The safe area the platform reports; the whole screen where it reports none.
platform::ScreenRect SafeAreaOf(const eng::Engine& engine) {
  if (const platform::AppFacilities* app = platform::Services::Current().app) return app->SafeArea();
  return {0, 0, static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight())};
}

}  // namespace

void AdjustRectTransformForSafeArea::Start() {
  rectT = GetComponent<eng::RectArea>();
  const eng::Engine& engine = GetEngine();
  const platform::ScreenRect safe = SafeAreaOf(engine);
  // Comparing the longer sides makes the result independent of orientation: a 2400 by 1080 screen
  // with a safe length of 2300 gives 100, held upright or sideways. That one number is the base
  // for both insets.
  const int longSide = std::max(engine.ScreenWidth(), engine.ScreenHeight());
  const int safeLongSide =
      std::max(static_cast<int>(std::trunc(safe.width)), static_cast<int>(std::trunc(safe.height)));
  // A safe area reported larger than the screen (a platform that has not caught up with a resize) is
  // no inset, never a negative one.
  widthScreenSafe = heightScreenSafe = static_cast<float>(std::max(0, longSide - safeLongSide));
  // Reads the two base insets, so it has to follow their computation.
  GetResolutionSafe();
  eng::Log::Info("Width : {0} - Height: {1}", engine.ScreenWidth(), engine.ScreenHeight());
  eng::Log::Info("Safe Area Width : {0} - Height: {1}", safe.width, safe.height);
  eng::Log::Info("Width Screen Safe : {0},Height Screen Safe : {1}   ", widthScreenSafe, heightScreenSafe);
  // Has to come after GetResolutionSafe, which sets the banner height in both of its branches.
  if (!adjustForBannerAd) bannerHeight = 0;
}

// Assigns the insets afresh from the measured base before adding to them, so a repeated call does
// not pile up the additions.
void AdjustRectTransformForSafeArea::GetResolutionSafe() {
  const float r = RatioResolution::GetResolution();
  if (r > ratioTablet) {
    bannerHeight = bannerHeightMobile;
    // From 2 upward the additions are fixed amounts; below that they grow with the ratio, so an
    // addition of 10 at ratio 1.8 becomes 18.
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
  // The height of each cutout goes to both insets, wherever it lies: heights of 30 and 20 add 50
  // to each.
  for (const eng::Rect& cutout : cutouts) {
    widthSafe += cutout.height;
    heightSafe += cutout.height;
  }
}

void AdjustRectTransformForSafeArea::UpdateUI() {
  if (rectT == nullptr) return;
  const float divisor = ratio > 0 ? ratio : eng::CanvasScaleOf(*gameObject());
  // Without a positive scale there is nothing to divide by, so the offsets keep their last values.
  if (divisor <= 0) return;
  const eng::Engine& engine = GetEngine();
  // Max offsets are negative and min offsets positive to move the edges inward: an inset of 100
  // with divisor 2 moves the edge by 50. The banner height goes to the bottom edge in both
  // orientations and is not divided, so it is in rect units. A square screen takes the portrait
  // branch.
  if (engine.ScreenWidth() > engine.ScreenHeight()) {
    rectT->SetOffsetMax({-widthSafe / divisor, offSetMax.y});
    rectT->SetOffsetMin({heightSafe / divisor, offSetMin.y + bannerHeight});
  } else {
    rectT->SetOffsetMax({offSetMax.x, -widthSafe / divisor});
    rectT->SetOffsetMin({offSetMin.x, heightSafe / divisor + bannerHeight});
  }
}

}  // namespace exitrow
