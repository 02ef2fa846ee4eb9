#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/color.h"
#include "scene_renderer.h"

namespace exitrow::desktop {

// Whether what a frame writes can be read: every text's contrast with what lies under it, and every
// button's label inside its button.
//
// The ground under a text is measured on the frame itself: the commonest colour among the pixels
// of the box its letters were drawn in (letters cover less of it than the ground does). The text's
// colour is laid over that ground by its alpha. A text fails below kMinContrast, or below
// kMinLargeContrast when its letters are at least kLargeTextPixels tall at 1080 pixels wide.
inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinLargeContrast = 3.0f;
inline constexpr float kLargeTextPixels = 24;
// A label keeps this share of its button's height clear on its left and right, and stays inside it.
inline constexpr float kLabelMargin = 0.12f;

struct TextContrast {
  std::string text;
  eng::Color ink;
  eng::Color ground;
  float ratio = 0;
  float needed = 0;
};

// What lies under the text, and how far apart the two are.
TextContrast MeasureContrast(SDL_Surface* frame, const SceneRenderer::DrawnText& text, int screenWidth);
// Every fault of the frame, one line each; empty when all can be read.
std::vector<std::string> LegibilityFaults(SDL_Surface* frame, const std::vector<SceneRenderer::DrawnText>& texts,
                                          int screenWidth);
// The same for what the renderer drew last, leaving out the texts something covers.
std::vector<std::string> LegibilityFaults(SDL_Surface* frame, const SceneRenderer& drawing, int screenWidth);

}  // namespace exitrow::desktop
