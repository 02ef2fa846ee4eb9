#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "artwork_cache.h"
#include "engine/canvas.h"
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
//   - Interface objects (under a canvas, engine/canvas.h) are drawn over the world in the engine's
//     interface order (scene order, open popups last, so the pointer router hits what is seen), an
//     object's Image before its Text. An Image fills its rectangle from the left by its fill amount;
//     text is centred in its box (or starts at its left edge) and shrunk to fit its width; what lies
//     under a viewport that clips (a scroll view's) is cut to it. Under a button that is not
//     interactable, images are drawn greyed, as light as they were, so their labels read as well.
class SceneRenderer {
 public:
  // Artwork files are looked for in `artFolder` (artwork_cache.h).
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile, std::filesystem::path artFolder);

  // Works out what the frame shows; true when that differs from the frame drawn last, so a host
  // may skip drawing and presenting a frame in which nothing moved.
  bool Prepare(const eng::Engine& engine);
  // Clears to the background and draws what Prepare found; the caller presents it.
  void Render();
  // After the renderer lost its textures: the texts are made again when next drawn.
  void DropTextures() {
    texts_.DropTextures();
    artwork_.DropTextures();
  }
  ArtworkCache& Artwork() { return artwork_; }
  // Both in one.
  void Draw(const eng::Engine& engine) {
    Prepare(engine);
    Render();
  }

  SDL_Color background{38, 44, 56, 255};

  // A text as the last Render drew it: where its letters went, in window pixels, and how.
  struct DrawnText {
    const eng::GameObject* object = nullptr;
    // Valid until the next frame is stepped.
    const std::string* text = nullptr;
    SDL_FRect box{};
    SDL_Color color{};
    int pixelSize = 0;
    // Its place among everything the frame drew.
    size_t order = 0;
  };
  const std::vector<DrawnText>& DrawnTexts() const { return drawnTexts_; }
  // Whether a picture drawn after the text, mostly opaque, lies over the middle of it (a popup's
  // veil over the screen beneath): such a text is not there to be read.
  bool IsCovered(const DrawnText& text) const;

 private:
  struct WorldItem {
    float z;
    size_t order;
    const eng::GameObject* object;
  };
  // One picture or one text, in window pixels. The name (sprite or text) is valid until the next
  // frame is stepped; frames compare by its hash.
  struct Command {
    const std::string* name = nullptr;
    // Whose picture or text it is (not compared between frames).
    const eng::GameObject* object = nullptr;
    size_t nameHash = 0;
    bool isText = false;
    int fontSize = 0;
    // A text that wraps at this width in pixels; 0: one line.
    int wrapWidth = 0;
    SDL_FRect box{};
    SDL_Color color{};
    bool alignLeft = false;
    bool clipped = false;
    SDL_Rect clip{};
    bool SameAs(const Command& o) const;
  };
  void CollectWorld(const eng::GameObject& object);
  void AddWorld(const eng::Engine& engine, const eng::Camera& camera, const WorldItem& item);
  void AddInterface(const eng::Engine& engine, const eng::InterfaceNode& node);

  SDL_Renderer* renderer_;
  ArtworkCache artwork_;
  SpritePainter painter_;
  TextCache texts_;
  std::vector<WorldItem> world_;
  std::vector<eng::InterfaceNode> interface_;
  std::vector<Command> commands_;
  std::vector<Command> drawn_;
  std::vector<DrawnText> drawnTexts_;
  // The button under a held press, drawn darker and smaller; null when there is none.
  const eng::GameObject* held_ = nullptr;
  eng::Vec2 heldCenter_;
};

}  // namespace exitrow::desktop
