#pragma once

#include <vector>

#include "engine/rect_area.h"
#include "engine/vec3.h"
#include "platform/app_facilities.h"
#include "support/i_window_change_action.h"
#include "support/mono_handler.h"

namespace exitrow {

// Pulls the edges of the rect area on its object in from the unsafe parts of the screen (a notch, a
// rounded corner, a cut-out) and, optionally, up from the banner ad. The insets are measured at start,
// and again whenever the screen changes size (a rotation, a resized window), in screen pixels and
// turned into rect units by `ratio`; every frame the corner offsets are set for the screen's current
// orientation.
class AdjustRectTransformForSafeArea : public MonoHandler, public IWindowChangeAction {
 public:
  // Computed at start.
  eng::RectArea* rectT = nullptr;
  float widthScreenSafe = 0;
  float heightScreenSafe = 0;
  // --- Scene settings.
  bool adjustForBannerAd = false;
  float bannerHeightMobile = 100;
  float bannerHeightTable = 100;
  // Pixels per rect unit; 0 or less: the canvas's own scale, so the insets follow a resized window.
  float ratio = 2;
  eng::Vec2 originOffSetMax;
  eng::Vec2 originOffSetMin;
  float addWidthScreenNormal = 0;
  float addHeightScreenNormal = 0;
  float addWidthScreenRatioLarge2 = 0;
  float addHeightcreenRatioLarge2 = 0;
  float addWidthScreenRatioTablet = 0;
  float addHeightcreenRatioTablet = 0;
  eng::Vec2 addOffSetMaxTablet;
  eng::Vec2 addOffSetMinTablet;
  float ratioTablet = 1.5f;
  std::vector<eng::Rect> cutouts;
  // --- Computed.
  // Inset of the top edge (portrait) or the right edge (landscape), in pixels.
  float widthSafe = 0;
  // Inset of the bottom edge (portrait) or the left edge (landscape), in pixels.
  float heightSafe = 0;
  float bannerHeight = 0;
  eng::Vec2 offSetMax;
  eng::Vec2 offSetMin;

  void Start() override;
  void Update() override { UpdateUI(); }

  void GetResolutionSafe();
  void UpdateUI();
  void WindowChangeStart() override { Measure(); }
  void WindowChangeUpdate() override {}

 private:
  // The insets and the banner room of the screen as it is now; returns the safe area measured.
  platform::ScreenRect Measure();
};

}  // namespace exitrow
