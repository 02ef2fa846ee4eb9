// A small RGB raster for the tools' charts: filled rectangles, lines, a 5 x 7 pixel font, and
// writing the picture as PNG through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace exitrow::levels {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Colour background);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Pixel(int x, int y, Colour colour);
  void Fill(int x, int y, int width, int height, Colour colour);
  void Line(int x0, int y0, int x1, int y1, Colour colour);
  // Text with its top-left corner at (x, y); scale multiplies the 5 x 7 glyphs. Lower case is drawn
  // as upper case; characters the font lacks are drawn as blanks.
  void Text(int x, int y, std::string_view text, Colour colour, int scale = 1);
  static int TextWidth(std::string_view text, int scale = 1) { return static_cast<int>(text.size()) * 6 * scale; }

  // Throws std::runtime_error when the file cannot be written.
  void WritePng(const std::filesystem::path& path) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace exitrow::levels
