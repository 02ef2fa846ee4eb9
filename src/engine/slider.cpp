#include "engine/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

}  // namespace eng
