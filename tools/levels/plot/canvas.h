// A picture for the tools' charts, drawn by Cairo: antialiased lines and rectangles, text in a real
// font (DejaVu Sans through fontconfig), written as PNG.
#pragma once

#include <filesystem>
#include <string_view>

// Cairo's own names, declared ahead so that users of the canvas need not include cairo.h; they
// must be spelled as cairo.h spells them, so they stay outside our naming scheme.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace exitrow::levels {

struct Colour {
  double r = 0, g = 0, b = 0;  // 0 … 1
};

enum class Align { kLeft, kCentre, kRight };

class Canvas {
 public:
  // Throws std::runtime_error when Cairo cannot make a picture of that size.
  Canvas(int width, int height, Colour background);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(double x, double y, double width, double height, Colour colour);
  void Line(double x0, double y0, double x1, double y1, Colour colour, double lineWidth = 1);
  void Dot(double x, double y, double radius, Colour colour);
  // Text of `size` pixels whose baseline passes through y; x is its left end, middle or right end.
  void Text(double x, double y, std::string_view text, Colour colour, double size = 12, Align align = Align::kLeft,
            bool bold = false);

  // Throws std::runtime_error when the file cannot be written.
  void WritePng(const std::filesystem::path& path) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace exitrow::levels
