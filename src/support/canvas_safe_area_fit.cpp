/*
 * Turns the platform's safe area into insets for a canvas. The reported rect is cut to the screen,
 * the length it loses on the long side becomes one inset, and Fit puts that inset on the canvas.
 * Nothing is kept between calls, so each Fit works from the current screen size.
 */
#include "support/canvas_safe_area_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "platform/services.h"

namespace exitrow {

platform::ScreenRect SafeAreaOf(const eng::Engine& engine) {
  const auto width = static_cast<float>(engine.ScreenWidth());
  const auto height = static_cast<float>(engine.ScreenHeight());
  const platform::ScreenRect whole{0, 0, width, height};
  const platform::AppFacilities* app = platform::Services::Current().app;
  if (app == nullptr) return whole;
  const platform::ScreenRect safe = app->SafeArea();
  // A platform that has not caught up with a resize may report more than the screen.
  const float x0 = std::clamp(safe.x, 0.0f, width);
  const float y0 = std::clamp(safe.y, 0.0f, height);
  // The far edges are clamped from the near ones up, so no size goes negative: on a screen 1000
  // wide, x 50 and width 1200 give 50 to 1000.
  const float x1 = std::clamp(safe.x + safe.width, x0, width);
  const float y1 = std::clamp(safe.y + safe.height, y0, height);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return whole;
  return {x0, y0, x1 - x0, y1 - y0};
}

int SafeInsetOf(const eng::Engine& engine, const platform::ScreenRect& safe) {
  const int longSide = std::max(engine.ScreenWidth(), engine.ScreenHeight());
  const int safeLongSide =
      std::max(static_cast<int>(std::trunc(safe.width)), static_cast<int>(std::trunc(safe.height)));
  // Long sides are compared whatever their axis: a 2400 × 1080 screen with a 2300.7 × 1080 safe
  // area gives 2400 - 2300 = 100.
  return std::max(0, longSide - safeLongSide);
}

void CanvasSafeAreaFit::Fit() {
  auto* canvas = GetComponent<eng::Canvas>();
  if (canvas == nullptr) return;
  const eng::Engine& engine = GetEngine();
  const auto inset = static_cast<float>(SafeInsetOf(engine, SafeAreaOf(engine)));
  if (engine.ScreenWidth() > engine.ScreenHeight()) {
    // Each end gets the full inset, not half, so an inset of 100 takes 200 from the long side.
    canvas->fitInsets = {inset, inset, 0, 0};
  } else {
    canvas->fitInsets = {0, 0, inset, inset};
  }
}

}  // namespace exitrow
