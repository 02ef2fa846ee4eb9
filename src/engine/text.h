#pragma once

#include <cstdint>
#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace eng {

// Where a line sits across its box; it is always centred from top to bottom.
enum class TextAlign : uint8_t { Center, Left };

// A text label. The host renders it; the game sets what it says.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::Black();
  int fontSize = 36;
  // Breaks a text too wide for its box into lines (centred); otherwise it is shrunk to fit.
  bool wrap = false;
  TextAlign align = TextAlign::Center;
};

}  // namespace eng
