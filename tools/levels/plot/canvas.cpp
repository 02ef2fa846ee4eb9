/*
 * Draws filled rectangles, lines, dots and text into an in-memory Cairo image and saves it as PNG.
 * The constructor makes the image and a drawing context on it, and paints the background; the
 * destructor releases both. Each drawing call sets its own colour, so none depends on what an
 * earlier one left behind.
 */
#include "canvas.h"

#include <cairo.h>

#include <stdexcept>
#include <string>

namespace exitrow::levels {

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
  // Cairo reports failure through the surface's status, not by a null pointer.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(surface_));
    // The destructor does not run when a constructor throws, so the surface is released here.
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                             " picture: " + reason);
  }
  cr_ = cairo_create(surface_);
  Fill(0, 0, width, height, background);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Fill(double x, double y, double width, double height, Colour colour) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_fill(cr_);
}

void Canvas::Line(double x0, double y0, double x1, double y1, Colour colour, double lineWidth) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_set_line_width(cr_, lineWidth);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
}

void Canvas::Dot(double x, double y, double radius, Colour colour) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  // Starts a fresh path, so no line joins an earlier point to the arc.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x, y, radius, 0, 6.283185307179586);
  cairo_fill(cr_);
}

void Canvas::Text(double x, double y, std::string_view text, Colour colour, double size, Align align, bool bold) {
  // Cairo wants a null-terminated string, which a string_view need not be.
  const std::string owned(text);
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, owned.c_str(), &extents);
  // The advance, unlike the inked width, counts spaces at the ends.
  const double width = extents.x_advance;
  const double left = align == Align::kLeft ? x : align == Align::kCentre ? x - width / 2 : x - width;
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_move_to(cr_, left, y);
  cairo_show_text(cr_, owned.c_str());
}

void Canvas::WritePng(const std::filesystem::path& path) const {
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(path.string() + ": cannot be written (" + cairo_status_to_string(status) + ")");
  }
}

}  // namespace exitrow::levels
