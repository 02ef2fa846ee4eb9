/*
 * Turns a rendered frame and the records of its drawn texts into a list of fault lines. The
 * frame's pixels give the ground under a text, the record gives its ink, size and box, and their
 * contrast is held against a limit that depends on the letter size. The same pass then looks for a
 * button around the text and compares the two rectangles in window coordinates. The overload that
 * takes the renderer drops covered texts first and hands the rest on.
 */
#include "legibility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_area.h"

namespace exitrow::desktop {

namespace {

// Reads four bytes a pixel, so the frame must be in a 32-bit format, and x and y must lie inside
// it: Ground clamps them first.
eng::Color Pixel(SDL_Surface* frame, int x, int y) {
  // Rows are stepped by pitch, in bytes, because a row may be padded beyond its width.
  const auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(value, frame->format, &r, &g, &b);
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// The commonest colour of the box, by bins of 16 levels a channel, as the mean of that bin's pixels.
eng::Color Ground(SDL_Surface* frame, const SDL_FRect& box) {
  // Rounding outwards takes in partly covered pixels. A box wholly off the frame clamps to an
  // empty range, so the loops do not run.
  const int x0 = std::clamp(static_cast<int>(std::floor(box.x)), 0, frame->w);
  const int y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, frame->h);
  const int x1 = std::clamp(static_cast<int>(std::ceil(box.x + box.w)), 0, frame->w);
  const int y1 = std::clamp(static_cast<int>(std::ceil(box.y + box.h)), 0, frame->h);
  struct Bin {
    int count = 0;
    float r = 0, g = 0, b = 0;
  };
  std::vector<Bin> bins(16 * 16 * 16);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const eng::Color c = Pixel(frame, x, y);
      // A full channel of 1.0 would give level 16, hence the cap at 15. The colour 250, 186, 33
      // has levels 15, 11 and 2, which is bin 15 * 256 + 11 * 16 + 2 = 4018.
      const auto level = [](float v) { return std::min(15, static_cast<int>(v * 16)); };
      Bin& bin = bins[static_cast<size_t>(level(c.r) * 256 + level(c.g) * 16 + level(c.b))];
      ++bin.count;
      bin.r += c.r;
      bin.g += c.g;
      bin.b += c.b;
    }
  }
  const Bin& top =
      *std::max_element(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.count < b.count; });
  // No pixel was counted, so the division below would be by zero.
  if (top.count == 0) return eng::Color::Black();
  return {top.r / top.count, top.g / top.count, top.b / top.count, 1};
}

// The window rectangle of an interface object (the engine's origin is the bottom-left).
std::optional<SDL_FRect> WindowRect(const eng::GameObject& object, int screenHeight) {
  const auto* area = object.GetComponent<eng::RectArea>();
  const std::optional<eng::Rect> r = area != nullptr ? area->ScreenRect() : std::nullopt;
  if (!r) return std::nullopt;
  // Flips y to the top edge: on a screen 400 high, a rectangle at y 100 with height 60 starts at
  // 400 - 100 - 60 = 240.
  return SDL_FRect{r->x, static_cast<float>(screenHeight) - r->y - r->height, r->width, r->height};
}

}  // namespace

TextContrast MeasureContrast(SDL_Surface* frame, const SceneRenderer::DrawnText& text, int screenWidth) {
  TextContrast measured;
  measured.text = text.text != nullptr ? *text.text : std::string();
  measured.ground = Ground(frame, text.box);
  const eng::Color ink{text.color.r / 255.0f, text.color.g / 255.0f, text.color.b / 255.0f, text.color.a / 255.0f};
  measured.ink = eng::Over(ink, measured.ground);
  measured.ratio = eng::ContrastRatio(measured.ink, measured.ground);
  // Letter size scaled to a screen 1080 wide: 16 px at 720 wide counts as 24, which is just large
  // enough for the lower limit.
  const float atReference = static_cast<float>(text.pixelSize) * 1080.0f / static_cast<float>(std::max(1, screenWidth));
  measured.needed = atReference >= kLargeTextPixels ? kMinLargeContrast : kMinContrast;
  return measured;
}

std::vector<std::string> LegibilityFaults(SDL_Surface* frame, const std::vector<SceneRenderer::DrawnText>& texts,
                                          int screenWidth) {
  std::vector<std::string> faults;
  for (const SceneRenderer::DrawnText& text : texts) {
    const TextContrast c = MeasureContrast(frame, text, screenWidth);
    if (c.ratio < c.needed) {
      faults.push_back(
          fmt::format("\"{}\" has a contrast of {:.2f} : 1 (needs {:.1f}): ink {:.2f} {:.2f} {:.2f} on {:.2f} "
                      "{:.2f} {:.2f}",
                      c.text, c.ratio, c.needed, c.ink.r, c.ink.g, c.ink.b, c.ground.r, c.ground.g, c.ground.b));
    }
    // A button's label: the first picture at or above the text is the button's own (a badge on the
    // button, with a picture of its own, is not its label).
    const eng::GameObject* holder = text.object;
    while (holder != nullptr && holder->GetComponent<eng::Image>() == nullptr) holder = holder->Parent();
    // If the nearest picture belongs to something other than a button, or no picture is found, the
    // label check is skipped; the contrast check above has already run.
    const eng::Button* button = holder != nullptr ? holder->GetComponent<eng::Button>() : nullptr;
    const std::optional<SDL_FRect> area =
        button != nullptr ? WindowRect(*button->gameObject(), frame->h) : std::nullopt;
    if (!area) continue;
    const SDL_FRect& b = *area;
    const float margin = kLabelMargin * b.h;
    const SDL_FRect& t = text.box;
    constexpr float kSlack = 0.5f;
    // The margin applies to the left and right only. For a button 100 high and 300 wide at x 0, it
    // is 12, so with the slack a text may span 11.5 to 288.5.
    if (t.x < b.x + margin - kSlack || t.x + t.w > b.x + b.w - margin + kSlack || t.y < b.y - kSlack ||
        t.y + t.h > b.y + b.h + kSlack) {
      faults.push_back(
          fmt::format("\"{}\" is not {:.0f} px inside its button {}: text {:.0f},{:.0f} {:.0f} x {:.0f}, "
                      "button {:.0f},{:.0f} {:.0f} x {:.0f}",
                      *text.text, margin, button->gameObject()->name, t.x, t.y, t.w, t.h, b.x, b.y, b.w, b.h));
    }
  }
  return faults;
}

std::vector<std::string> LegibilityFaults(SDL_Surface* frame, const SceneRenderer& drawing, int screenWidth) {
  std::vector<SceneRenderer::DrawnText> seen;
  for (const SceneRenderer::DrawnText& text : drawing.DrawnTexts()) {
    if (!drawing.IsCovered(text)) seen.push_back(text);
  }
  return LegibilityFaults(frame, seen, screenWidth);
}

}  // namespace exitrow::desktop
