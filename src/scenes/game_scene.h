#pragma once

#include "engine/rect_area.h"
#include "engine/vec3.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace exitrow {

// The game scene (index 1): the progression controller with the shipped game modes, the play
// controller with its block templates, board, exit arrow and in-game buttons, the sound manager, the
// game screen's labels and the popups the play flow opens.
//
// Layout: the board's cell (x, y) is world (x, y, 0), so the 6 × 6 board spans -0.5 … 5.5 on both
// axes and its frame a little more. The game screen has an element for the board (above the buttons
// and under the labels in portrait, between them in landscape); CameraSize fits the board's frame and
// its exit arrow into it, as large as it holds. The interface is written for a 540 × 960 canvas.
class GameScene {
 public:
  GameScene() = delete;

  static constexpr int kBuildIndex = 1;
  static constexpr eng::Vec2 kReferenceSize{540, 960};
  static constexpr eng::Vec3 kCameraPosition{2.5f, 2.5f, -10};
  // CameraSize's settings for a screen without the board's element: about half the visible world
  // width on a portrait phone, and a margin added at every ratio.
  static constexpr float kSizeCamera = 3.8f;
  static constexpr float kSizeCameraMargin = 1.3f;
  // The board's frame: a square of this side around the cells' centre.
  static constexpr float kFrameSide = 6.36f;
  // Where the exit arrow points out of row 3, and its size.
  static constexpr eng::Vec3 kArrowPosition{6.0f, 3, 0.5f};
  static constexpr eng::Vec2 kArrowSize{0.4f, 0.5f};
  // What the camera fits into the board's element: the frame and the arrow beyond its right edge.
  static constexpr eng::Rect kBoardBounds{2.5f - kFrameSide / 2, 2.5f - kFrameSide / 2,
                                          kArrowPosition.x + kArrowSize.x / 2 - (2.5f - kFrameSide / 2), kFrameSide};

  static void Build(eng::Engine& engine, eng::Scene& scene);
};

}  // namespace exitrow
