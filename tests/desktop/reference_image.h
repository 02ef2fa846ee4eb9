#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exitrow::desktop {

// A picture as the screenshot tests compare it: 8-bit RGB, rows top to bottom.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<Uint8> pixels;  // r, g, b per pixel
};

// A box-filtered copy of an ARGB8888 surface, `factor` times smaller on each side.
Rgb Shrink(SDL_Surface* surface, int factor);

// Reference pictures are PNG files (8-bit RGB, no interlace), small to check in and viewable as they
// are. LoadPng reads the files SavePng writes (every filter type; no palettes, no alpha).
bool SavePng(const Rgb& image, const std::filesystem::path& file);
std::optional<Rgb> LoadPng(const std::filesystem::path& file);

// Pixels with a channel more than `tolerance` apart; every pixel when the sizes differ.
size_t CountDiffering(const Rgb& a, const Rgb& b, int tolerance);

// Empty when `actual` matches `expected` within the comparison's tolerance, else how far apart they
// are.
std::string Mismatch(const Rgb& actual, const Rgb& expected);

// The source tree (EXITROW_SOURCE_DIR, else the working folder).
std::filesystem::path SourceDir();

// Compares `actual` with the checked-in reference tests/desktop/reference/<name>.png within a
// tolerance, or writes the reference when EXITROW_UPDATE_REFERENCE is set. Returns an empty string on
// a match, else what went wrong (and the frame is saved next to the temporary folder for a look).
std::string CompareWithReference(const Rgb& actual, const std::string& name);

}  // namespace exitrow::desktop
