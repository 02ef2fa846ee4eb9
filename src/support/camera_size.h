#pragma once

#include "engine/camera.h"
#include "engine/component.h"

namespace exitrow {

// Sizes the main camera's view of the board from the screen's aspect ratio, every frame, so the 6 × 6
// board fits narrow phones, tablets and wide screens alike.
class CameraSize : public eng::Component {
 public:
  // Replaced by the main camera every frame.
  eng::Camera* cameraObj = nullptr;
  // Scene settings.
  float sizeCamera = 1;
  float sizeCameraInBoard10x12 = 0;
  // Screen height ÷ width, rounded to two decimals (computed).
  float aspect = 1;

  void Initialize();
  void Update() override;

  // The orthographic size for a screen of that many pixels, as Initialize sets it; also stores aspect.
  float SizeFor(int screenWidth, int screenHeight);
};

}  // namespace exitrow
