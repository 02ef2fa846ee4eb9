#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// How light a colour looks, 0 (black) to 1 (white): the sRGB channels made linear and weighted as
// the eye weighs them (the measure legibility guidelines use). Alpha is not part of it.
inline float Luminance(const Color& c) {
  const auto linear = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white), in either order.
inline float ContrastRatio(const Color& a, const Color& b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` laid over `bottom` by top's alpha; the result is opaque where bottom is.
inline Color Over(const Color& top, const Color& bottom) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a),
          a + bottom.a * (1 - a)};
}

}  // namespace eng
