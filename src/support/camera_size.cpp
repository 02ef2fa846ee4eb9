/*
 * Sets the camera's view size anew each frame, so a resized or rotated screen needs no notice.
 * Update fetches the camera, Initialize rules out a missing camera or an empty screen, and SizeFor
 * does the arithmetic.
 */
#include "support/camera_size.h"

#include <cmath>

#include "engine/engine.h"

namespace exitrow {

namespace {

// Two decimals, halves to the even neighbour, in double precision (1.125 → 1.12, 1.375 → 1.38).
double RoundTwoDecimals(double value) { return std::nearbyint(value * 100.0) / 100.0; }

}  // namespace

// The width must not be 0. With sizeCamera 1 and no board addition, 1080 by 2400 gives 2.22, and
// 1200 by 1600 gives 0.97 × 1.33, about 1.29.
float CameraSize::SizeFor(int screenWidth, int screenHeight) {
  aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  const double a = RoundTwoDecimals(aspect);
  aspect = static_cast<float>(a);
  float b = sizeCamera;
  if (a > 1.1 && a <= 1.5) {
    b = sizeCamera * 1.94f * 0.5f;
  } else if (a < 1.1) {
    b = sizeCamera * 1.94f * 0.5f + 1.1f;
  }
  return b * aspect + sizeCameraInBoard10x12;
}

void CameraSize::Initialize() {
  if (cameraObj == nullptr) return;
  const eng::Engine& engine = GetEngine();
  if (engine.ScreenWidth() <= 0 || engine.ScreenHeight() <= 0) return;  // a minimised window
  cameraObj->orthographicSize = SizeFor(engine.ScreenWidth(), engine.ScreenHeight());
}

void CameraSize::Update() {
  cameraObj = GetEngine().MainCamera();
  Initialize();
}

}  // namespace exitrow
