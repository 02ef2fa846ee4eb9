#pragma once

#include "engine/vec3.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace exitrow {

// The start scene (index 0): the loading screen with its bar, its line of text and the network menu,
// and the app-wide MainManager that runs the start-up and opens the game scene.
class StartScene {
 public:
  StartScene() = delete;

  static constexpr int kBuildIndex = 0;

  static void Build(eng::Engine& engine, eng::Scene& scene);
};

// Registers the start and game scenes with the engine under their build indices.
void RegisterScenes(eng::Engine& engine);

}  // namespace exitrow
