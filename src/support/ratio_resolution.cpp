/*
 * Computes a screen ratio that ignores orientation and is never below 1.
 */
#include "support/ratio_resolution.h"

#include <algorithm>

#include "engine/engine.h"

namespace exitrow {

float RatioResolution::GetResolution(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float shorter = std::min(w, h);
  // The guard avoids dividing by zero; 2048 × 1536 gives 1.333.
  return shorter > 0 ? std::max(w, h) / shorter : 1.0f;
}

float RatioResolution::GetResolution() {
  const eng::Engine* engine = eng::Engine::Current();
  // No engine also means 1.
  return engine != nullptr ? GetResolution(engine->ScreenWidth(), engine->ScreenHeight()) : 1.0f;
}

}  // namespace exitrow
