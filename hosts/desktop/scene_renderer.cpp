#include "scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_area.h"
#include "engine/text.h"

namespace exitrow::desktop {

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const eng::Color& color, bool faded) {
  return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * (faded ? 0.45f : 1.0f))};
}

// The engine's screen has its origin at the bottom-left; SDL's at the top-left.
SDL_FRect ToWindow(const eng::Rect& box, int screenHeight) {
  return SDL_FRect{box.x, static_cast<float>(screenHeight) - box.y - box.height, box.width, box.height};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), painter_(renderer), texts_(renderer, std::move(fontFile)) {}

void SceneRenderer::CollectWorld(const eng::GameObject& object) {
  if (!object.activeInHierarchy() || object.IsDestroying()) return;
  if (object.GetComponent<eng::Canvas>() != nullptr) return;  // the interface is drawn after
  if (const auto* image = object.GetComponent<eng::Image>(); image != nullptr && image->enabled()) {
    world_.push_back({object.Position().z, world_.size(), &object});
  }
  for (const eng::GameObject* child : object.Children()) CollectWorld(*child);
}

void SceneRenderer::Draw(const eng::Engine& engine) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer_);

  world_.clear();
  engine.ForEachRoot([this](const eng::GameObject& root) { CollectWorld(root); });
  if (const eng::Camera* camera = engine.MainCamera()) {
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });
    for (const WorldItem& item : world_) DrawWorld(engine, *camera, item);
  }
  eng::CollectInterface(engine, engine.ScreenWidth(), engine.ScreenHeight(), interface_);
  for (const eng::InterfaceNode& node : interface_) DrawInterface(engine, node);
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.EndFrame();
}

void SceneRenderer::DrawWorld(const eng::Engine& engine, const eng::Camera& camera, const WorldItem& item) {
  const auto* image = item.object->GetComponent<eng::Image>();
  const eng::Vec3 center = camera.WorldToScreenPoint(item.object->Position());
  const eng::Vec3 scale = item.object->LossyScale();
  const float pixelsPerUnit = static_cast<float>(engine.ScreenHeight()) / (2 * camera.orthographicSize);
  eng::Rect box;
  box.width = std::abs(scale.x) * pixelsPerUnit;
  box.height = std::abs(scale.y) * pixelsPerUnit;
  box.x = center.x - box.width / 2;
  box.y = center.y - box.height / 2;
  box.width *= image->fillAmount();
  painter_.Paint(image->sprite, ToWindow(box, engine.ScreenHeight()), ToSdl(image->color, false));
}

void SceneRenderer::DrawInterface(const eng::Engine& engine, const eng::InterfaceNode& node) {
  const auto* image = node.object->GetComponent<eng::Image>();
  const auto* text = node.object->GetComponent<eng::Text>();
  const bool drawImage = image != nullptr && image->enabled();
  const bool drawText = text != nullptr && text->enabled() && !text->text.empty();
  if (!drawImage && !drawText) return;
  const int height = engine.ScreenHeight();
  if (node.clip) {
    if (node.clip->width <= 0 || node.clip->height <= 0) return;
    const SDL_FRect clip = ToWindow(*node.clip, height);
    const SDL_Rect pixels{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                          static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
    SDL_RenderSetClipRect(renderer_, &pixels);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  const eng::Rect& box = node.screenRect;
  if (drawImage && image->fillAmount() > 0) {
    eng::Rect filled = box;
    filled.width *= image->fillAmount();
    painter_.Paint(image->sprite, ToWindow(filled, height), ToSdl(image->color, node.faded));
  }
  if (!drawText) return;
  int w = 0;
  int h = 0;
  const int wrapWidth = text->wrap ? static_cast<int>(box.width) : 0;
  SDL_Texture* texture = texts_.Get(text->text, static_cast<int>(std::lround(text->fontSize * node.canvasScale)),
                                    ToSdl(text->color, false), w, h, wrapWidth);
  if (texture == nullptr) return;
  SDL_SetTextureAlphaMod(texture, node.faded ? 115 : 255);
  const float fit = w > 0 && w > box.width ? box.width / static_cast<float>(w) : 1.0f;
  const SDL_FRect window = ToWindow(box, height);
  const SDL_FRect dest{window.x + (window.w - w * fit) / 2, window.y + (window.h - h * fit) / 2, w * fit, h * fit};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
}

}  // namespace exitrow::desktop
