#pragma once

#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/signal.h"

namespace eng {

class Image;
class RectArea;

// A value in [minValue, maxValue]; listeners hear every change. The pointer sets it where it presses
// and drags along the slider's own rectangle (left end minValue). The optional fill image and handle
// follow the value: the fill's fill amount is the normalized value, the handle's anchors sit at it
// along x.
class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Image* fill = nullptr;
  RectArea* handle = nullptr;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners run when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range.
  float normalizedValue() const;

  void OnPointerDown(const PointerEvent& event) override { SetFromPointer(event); }
  void OnBeginDrag(const PointerEvent& event) override { SetFromPointer(event); }
  void OnDrag(const PointerEvent& event) override { SetFromPointer(event); }
  void OnEndDrag(const PointerEvent& /*event*/) override {}

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerEvent& event);
  void ShowValue();
  float value_ = 0;
};

}  // namespace eng
