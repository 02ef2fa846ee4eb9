#pragma once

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
// Layout: a portrait phone screen. The board's cell (x, y) is world (x, y, 0), so the 6 × 6 board
// spans -0.5 … 5.5 on both axes; the camera looks at its centre and is sized by CameraSize so that
// the board and its exit arrow fill the width of a portrait screen. The labels sit above the board
// and the buttons below it, on a canvas written for 540 × 960.
class GameScene {
 public:
  GameScene() = delete;

  static constexpr int kBuildIndex = 1;
  static constexpr eng::Vec2 kReferenceSize{540, 960};
  static constexpr eng::Vec3 kCameraPosition{2.5f, 2.5f, -10};
  // CameraSize's settings: about half the visible world width on a portrait phone, and a margin
  // added at every ratio, so the board with its exit arrow fits between the top bar and the buttons
  // on phones and tablets alike.
  static constexpr float kSizeCamera = 3.8f;
  static constexpr float kSizeCameraMargin = 1.3f;
  // Where the exit arrow points out of row 3.
  static constexpr eng::Vec3 kArrowPosition{6.0f, 3, 0.5f};

  static void Build(eng::Engine& engine, eng::Scene& scene);
};

}  // namespace exitrow
