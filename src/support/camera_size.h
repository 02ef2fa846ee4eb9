#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/rect_area.h"

namespace exitrow {

// Sizes the main camera's view of the board every frame, so the 6 × 6 board fits narrow phones,
// tablets and wide screens alike. With a board area it fits the board into that interface element,
// as large as it holds and centred on it, moving the camera to match: the screen's layout decides
// where the board goes and how much room is left for it (after the safe area and the controls).
// Without one it sizes the view from the screen's aspect ratio alone.
class CameraSize : public eng::Component {
 public:
  // Replaced by the main camera every frame.
  eng::Camera* cameraObj = nullptr;
  // Scene settings.
  float sizeCamera = 1;
  float sizeCameraInBoard10x12 = 0;
  // The element the board fills, and what the board takes of the world (its frame and the exit
  // arrow), in world units. No area: the aspect-ratio rule.
  eng::RectArea* boardArea = nullptr;
  eng::Rect boardBounds{-0.5f, -0.5f, 6, 6};
  // Screen height ÷ width, rounded to two decimals (computed).
  float aspect = 1;

  void Initialize();
  void Update() override;

  // The orthographic size for a screen of that many pixels, as Initialize sets it; also stores aspect.
  float SizeFor(int screenWidth, int screenHeight);
  // Fits boardBounds into boardArea; false (nothing changed) when there is no area to fit into.
  bool FitBoard();
};

}  // namespace exitrow
