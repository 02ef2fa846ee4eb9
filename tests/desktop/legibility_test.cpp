/*
 * Tests the contrast half of the legibility checks on small software surfaces, with no renderer or
 * scene. Each frame is a flat ground with one filled rectangle standing in for letters, and a
 * hand-made text record describes what was drawn. One test runs a table of colours and sizes, the
 * other the dependence of the limit on screen width.
 */
#include "legibility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace exitrow::desktop {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A frame of one colour, with a few "letters" of the text's colour over a fifth of the text's box.
Surface Frame(SDL_Color ground, SDL_Color ink, const SDL_Rect& letters) {
  // Four bytes a pixel, as the measuring code reads them.
  Surface frame(SDL_CreateRGBSurfaceWithFormat(0, 1080, 400, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, ground.r, ground.g, ground.b));
  SDL_FillRect(frame.get(), &letters, SDL_MapRGB(frame->format, ink.r, ink.g, ink.b));
  return frame;
}

struct Case {
  const char* what;
  SDL_Color ground;
  SDL_Color ink;
  // Kept apart from the ink because the frame gets the blended colour, while the text record gets
  // the plain ink with this alpha.
  Uint8 alpha;
  int pixelSize;
  bool legible;
};

TEST(LegibilityTest, ContrastIsMeasuredAgainstTheGroundUnderTheLetters) {
  const Case cases[] = {
      {"dark on the white panel", {245, 245, 250, 255}, {33, 38, 51, 255}, 255, 40, true},
      {"a pale label on the white panel", {245, 245, 250, 255}, {215, 215, 225, 255}, 255, 40, false},
      {"white on pale lilac", {210, 196, 235, 255}, {255, 255, 255, 255}, 255, 56, false},
      {"white on the star's yellow", {250, 186, 33, 255}, {255, 255, 255, 255}, 255, 56, false},
      {"dark on the star's yellow", {250, 186, 33, 255}, {33, 38, 51, 255}, 255, 56, true},
      // 3.9 : 1 passes as large text and fails as small.
      {"grey on dark, large", {38, 44, 56, 255}, {128, 138, 155, 255}, 255, 40, true},
      {"grey on dark, small", {38, 44, 56, 255}, {128, 138, 155, 255}, 255, 20, false},
      {"white half faded on dark", {38, 44, 56, 255}, {255, 255, 255, 255}, 40, 40, false},
  };
  const std::string text = "Label";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SDL_FRect box{100, 100, 300, 60};
    // The letters, drawn as the text's colour laid over the ground.
    const auto over = [&](Uint8 ink, Uint8 ground) {
      // White at alpha 40 on a ground channel of 38 gives (255 * 40 + 38 * 215) / 255 = 72.
      return static_cast<Uint8>((ink * c.alpha + ground * (255 - c.alpha)) / 255);
    };
    const SDL_Color seen{over(c.ink.r, c.ground.r), over(c.ink.g, c.ground.g), over(c.ink.b, c.ground.b), 255};
    // The letters fill 2400 of the box's 18000 pixels, so the ground stays the commonest colour.
    Surface frame = Frame(c.ground, seen, {120, 110, 60, 40});
    const SDL_Color ink{c.ink.r, c.ink.g, c.ink.b, c.alpha};
    // With no object there is no button to find, so only contrast can add a fault and the list is
    // empty exactly when the case is legible.
    SceneRenderer::DrawnText drawn{nullptr, &text, box, ink, c.pixelSize};
    const TextContrast measured = MeasureContrast(frame.get(), drawn, 1080);
    EXPECT_EQ(measured.ratio >= measured.needed, c.legible) << measured.ratio << " : 1, needs " << measured.needed;
    EXPECT_EQ(LegibilityFaults(frame.get(), {drawn}, 1080).empty(), c.legible);
  }
}

TEST(LegibilityTest, TheLargeTextThresholdScalesWithTheScreensWidth) {
  const std::string text = "Label";
  // The empty letter rectangle paints nothing; only the needed limit is read here, so the colours
  // do not matter.
  Surface frame = Frame({38, 44, 56, 255}, {38, 44, 56, 255}, {0, 0, 0, 0});
  // 16 px letters on a 720-wide screen are 24 px at 1080 wide: large.
  EXPECT_EQ(MeasureContrast(frame.get(), {nullptr, &text, {0, 0, 50, 20}, {}, 16}, 720).needed, kMinLargeContrast);
  // The same 16 px at 1080 wide stay 16, below 24, so the stricter limit applies.
  EXPECT_EQ(MeasureContrast(frame.get(), {nullptr, &text, {0, 0, 50, 20}, {}, 16}, 1080).needed, kMinContrast);
}

}  // namespace
}  // namespace exitrow::desktop
