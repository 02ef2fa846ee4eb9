/*
 * Turns a pointer position or a number from code into a value within the range, stores it and
 * shows it on the fill and handle before listeners run, so they read the new state.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_area.h"

namespace eng {

float Slider::Clamp(float v) const {
  // The ends are ordered first because std::clamp needs low <= high, and minValue may be the
  // larger.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  if (clamped == value_) return;
  value_ = clamped;
  ShowValue();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  ShowValue();
}

float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

void Slider::ShowValue() {
  const float t = normalizedValue();
  if (fill != nullptr) fill->SetFillAmount(t);
  if (handle != nullptr) {
    handle->anchorMin.x = t;
    handle->anchorMax.x = t;
  }
}

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!interactable || !IsActiveAndEnabled()) return;
  const auto rect = ScreenRectOf(*gameObject());
  if (!rect || rect->width <= 0) return;
  // With a rectangle from x 100, 200 wide, a press at 150 gives 0.25, so a 0 to 10 range gets 2.5.
  const float t = std::clamp((event.position.x - rect->x) / rect->width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace eng
