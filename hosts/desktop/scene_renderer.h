#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "sprite_painter.h"
#include "text_cache.h"

namespace eng {
class Camera;
class Engine;
class GameObject;
}  // namespace eng

namespace exitrow::desktop {

// Draws what the scenes hold, nothing more: every active object's enabled Image and Text.
//   - World objects (not under a canvas) are seen through the main camera: an Image is a box of one
//     world unit centred on its object, scaled by the object's lossy scale, filled from the left by
//     its fill amount. Farther objects (larger z) are drawn first; ties keep scene order.
//   - Canvas objects (scenes/canvas_layout.h) are drawn over the world in scene order, an object's
//     Image before its Text; text is centred in its box and shrunk to fit its width. Under a button
//     that is not interactable, images and texts are drawn faded.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // Clears to the background and draws one frame; the caller presents it.
  void Draw(const eng::Engine& engine);

  SDL_Color background{38, 44, 56, 255};

 private:
  struct WorldItem {
    float z;
    size_t order;
    const eng::GameObject* object;
  };
  struct CanvasItem {
    const eng::GameObject* object;
    bool faded;
  };

  void Collect(const eng::GameObject& object, bool onCanvas, bool faded);
  void DrawWorld(const eng::Engine& engine, const eng::Camera& camera, const WorldItem& item);
  void DrawCanvas(const eng::Engine& engine, const CanvasItem& item);

  SDL_Renderer* renderer_;
  SpritePainter painter_;
  TextCache texts_;
  std::vector<WorldItem> world_;
  std::vector<CanvasItem> canvas_;
};

}  // namespace exitrow::desktop
