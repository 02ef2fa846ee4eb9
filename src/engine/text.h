#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace eng {

// A text label. The host renders it; the game sets what it says.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::Black();
  int fontSize = 36;
};

}  // namespace eng
