/*
 * Sets the main camera's orthographic size every frame. Update fetches the camera, and Initialize
 * tries FitBoard first, falling back on SizeFor when there is no usable area or bounds. Only
 * FitBoard moves the camera and only SizeFor writes aspect, so aspect keeps its last value while
 * the board area is in use.
 */
#include "support/camera_size.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace exitrow {

namespace {

// Two decimals, halves to the even neighbour, in double precision (1.125 → 1.12, 1.375 → 1.38).
double RoundTwoDecimals(double value) { return std::nearbyint(value * 100.0) / 100.0; }

}  // namespace

// The width must not be zero; Initialize checks this. With sizeCamera 1 and nothing added for the
// board, 1080 by 1920 rounds to 1.78 and gives 1.78, while 1536 by 2048 rounds to 1.33 and gives
// 0.97 * 1.33, about 1.29.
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
  if (FitBoard()) return;
  cameraObj->orthographicSize = SizeFor(engine.ScreenWidth(), engine.ScreenHeight());
}

bool CameraSize::FitBoard() {
  if (boardArea == nullptr || cameraObj == nullptr || boardBounds.width <= 0 || boardBounds.height <= 0) return false;
  const auto area = boardArea->ScreenRect();
  if (!area || area->width <= 0 || area->height <= 0) return false;
  const eng::Engine& engine = GetEngine();
  // The tighter direction decides, so the whole board fits: 600 by 900 pixels for 6 by 6 units
  // gives min(100, 150) = 100 pixels per unit.
  const float pixelsPerUnit = std::min(area->width / boardBounds.width, area->height / boardBounds.height);
  // Orthographic size is half the visible height in units: 1280 pixels at 100 per unit show 12.8
  // units, so the size is 6.4.
  cameraObj->orthographicSize = static_cast<float>(engine.ScreenHeight()) / (2 * pixelsPerUnit);
  // The camera looks at the screen's centre: put it where the board's centre lands on the area's.
  const eng::Vec2 board = boardBounds.Center();
  const eng::Vec2 offset{area->Center().x - static_cast<float>(engine.ScreenWidth()) / 2,
                         area->Center().y - static_cast<float>(engine.ScreenHeight()) / 2};
  eng::GameObject* camera = cameraObj->gameObject();
  // The camera shifts opposite to the area's offset: an area centre 50 pixels up, at 100 per unit,
  // puts the camera 0.5 below the board's centre. Its depth is kept.
  camera->SetPosition({board.x - offset.x / pixelsPerUnit, board.y - offset.y / pixelsPerUnit, camera->Position().z});
  return true;
}

void CameraSize::Update() {
  cameraObj = GetEngine().MainCamera();
  Initialize();
}

}  // namespace exitrow
