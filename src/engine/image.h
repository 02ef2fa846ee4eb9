#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace eng {

// An image: a picture by name, tinted, optionally filled only in part from the left (a loading bar).
class Image : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  // Whether the pointer can hit it (engine/pointer_router.h); a plain decoration turns it off.
  bool raycastTarget = true;
  // 0..1; setters clamp.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
