#pragma once

#include "engine/canvas.h"
#include "engine/component.h"
#include "platform/app_facilities.h"

namespace eng {
class Engine;
}  // namespace eng

namespace exitrow {

// The part of the screen clear of notches and rounded corners, as the platform reports it, cut to
// the screen; the whole screen where there is no platform or it reports nothing usable.
platform::ScreenRect SafeAreaOf(const eng::Engine& engine);
// The screen's long side less the safe area's long side, each cut to whole pixels (never below 0):
// how far the safe-area component pulls in both ends of the screen's long side.
int SafeInsetOf(const eng::Engine& engine, const platform::ScreenRect& safe);

// Fits the reference screen of the canvas on its object into what the safe-area component
// (AdjustRectTransformForSafeArea) leaves of the screen, every frame: the safe inset at both ends of
// the long side. A notch then takes room from the margins of the canvas, never from what its screens
// lay out: a phone with a notch gets the layout of one without, a little smaller.
class CanvasSafeAreaFit : public eng::Component {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();
};

}  // namespace exitrow
