#pragma once

#include "engine/component.h"
#include "engine/signal.h"

namespace eng {

// A value in [minValue, maxValue]; listeners hear every change.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners run when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range.
  float normalizedValue() const;

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

}  // namespace eng
