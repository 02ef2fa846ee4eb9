/*
 * Turns the scene into a flat list of draw commands in window pixels and paints that list. Prepare
 * fills commands_ back to front, world pictures first and then the interface, and compares it with
 * drawn_, the list painted last. Render paints commands_, notes where each text landed in
 * drawnTexts_, and copies the list to drawn_. Commands point at strings inside the scene's
 * components, so Render has to follow Prepare before the scene changes. IsCovered looks into
 * drawn_ and so answers for the last Render.
 */
#include "scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/pointer_router.h"
#include "engine/rect_area.h"
#include "engine/text.h"

namespace exitrow::desktop {

namespace {

// Clamping first keeps the cast within a byte; 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// A button that cannot be pressed is drawn mostly grey, still opaque and as light as it was: drawn
// see-through it took on the colour of what lay under it, and its label faded into a pale patch.
// Keeping its lightness keeps its label as legible as when it could be pressed.
constexpr float kFadedTint = 0.25f;
constexpr float kPressedScale = 0.94f;

// Fading mixes a quarter of the colour with three quarters of its grey: a channel of 1 over a grey
// of 0.5 becomes 0.625, or 159. Alpha is left as it is.
SDL_Color ToSdl(const eng::Color& color, bool faded) {
  if (!faded) return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  // The grey of the same luminance: the sRGB curve undone.
  const float l = eng::Luminance(color);
  // Luminance is linear light while colour channels are sRGB-encoded, so it is encoded before
  // mixing: 0.214 becomes about 0.5. The curve is a straight line near black.
  const float grey = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
  const auto mix = [grey](float c) { return Channel(c * kFadedTint + grey * (1 - kFadedTint)); };
  return SDL_Color{mix(color.r), mix(color.g), mix(color.b), Channel(color.a)};
}

// The engine's screen has its origin at the bottom-left; SDL's at the top-left.
SDL_FRect ToWindow(const eng::Rect& box, int screenHeight) {
  // The box's top edge becomes its y: on a screen 800 high, a box at y 100 and 50 high lands at
  // 650.
  return SDL_FRect{box.x, static_cast<float>(screenHeight) - box.y - box.height, box.width, box.height};
}

// The object itself or one of its descendants.
bool Under(const eng::GameObject& object, const eng::GameObject& ancestor) {
  for (const eng::GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile, std::filesystem::path artFolder)
    : renderer_(renderer),
      artwork_(renderer, std::move(artFolder)),
      painter_(renderer, &artwork_),
      texts_(renderer, std::move(fontFile)) {}

// An inactive or dying object, or a canvas, ends the walk for its whole subtree. A disabled or
// absent Image hides only the object itself, and its children are still visited.
void SceneRenderer::CollectWorld(const eng::GameObject& object) {
  if (!object.activeInHierarchy() || object.IsDestroying()) return;
  if (object.GetComponent<eng::Canvas>() != nullptr) return;  // the interface is drawn after
  if (const auto* image = object.GetComponent<eng::Image>(); image != nullptr && image->enabled()) {
    world_.push_back({object.Position().z, world_.size(), &object});
  }
  for (const eng::GameObject* child : object.Children()) CollectWorld(*child);
}

// Name pointers are left out because a string edited in place keeps its address; the hash shows
// the edit, and the old pointers in drawn_ need not be followed. Boxes are compared exactly, so a
// move of a fraction of a pixel counts as a change.
bool SceneRenderer::Command::SameAs(const Command& o) const {
  const auto same = [](const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  return nameHash == o.nameHash && isText == o.isText && fontSize == o.fontSize && wrapWidth == o.wrapWidth &&
         same(box, o.box) && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         color.a == o.color.a && alignLeft == o.alignLeft && clipped == o.clipped &&
         (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h));
}

bool SceneRenderer::Prepare(const eng::Engine& engine) {
  commands_.clear();
  world_.clear();
  engine.ForEachRoot([this](const eng::GameObject& root) { CollectWorld(root); });
  if (const eng::Camera* camera = engine.MainCamera()) {
    // The sort must be stable: objects at equal z keep the order in which the walk found them, so
    // they don't swap places between frames.
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });
    for (const WorldItem& item : world_) AddWorld(engine, *camera, item);
  }
  // Settled before the interface nodes are added, because AddInterface reads held_ for each of
  // them. A held button that is not interactable does not look pressed.
  held_ = nullptr;
  if (const eng::PointerRouter* router = eng::PointerRouter::Instance()) {
    const eng::GameObject* held = router->HeldClickObject();
    const auto* button = held != nullptr ? held->GetComponent<eng::Button>() : nullptr;
    if (button != nullptr && button->interactable) held_ = held;
  }
  eng::CollectInterface(engine, engine.ScreenWidth(), engine.ScreenHeight(), interface_);
  for (const eng::InterfaceNode& node : interface_) AddInterface(engine, node);
  // The four-iterator form also compares lengths, so an added or removed command counts as a
  // change.
  const bool changed = !std::equal(commands_.begin(), commands_.end(), drawn_.begin(), drawn_.end(),
                                   [](const Command& a, const Command& b) { return a.SameAs(b); });
  return changed;
}

void SceneRenderer::Render() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  drawnTexts_.clear();
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& command = commands_[i];
    SDL_RenderSetClipRect(renderer_, command.clipped ? &command.clip : nullptr);
    if (!command.isText) {
      painter_.Paint(*command.name, command.box, command.color);
      continue;
    }
    int w = 0;
    int h = 0;
    SDL_Texture* texture = texts_.Get(*command.name, command.fontSize, command.color, w, h, command.wrapWidth);
    // A text without a texture is also left out of DrawnTexts.
    if (texture == nullptr) continue;
    const SDL_FRect& box = command.box;
    // A text larger than its box is shrunk into it, never drawn past it.
    float fit = w > 0 && w > box.w ? box.w / static_cast<float>(w) : 1.0f;
    // Comes after the width check and can only make fit smaller: a 300x90 text in a 150x30 box
    // gets 0.5 from its width, but 45 is still too high, so fit becomes 1/3 and the text is drawn
    // 100x30.
    if (h > 0 && h * fit > box.h) fit = box.h / static_cast<float>(h);
    const float x = command.alignLeft ? box.x : box.x + (box.w - w * fit) / 2;
    const SDL_FRect dest{x, box.y + (box.h - h * fit) / 2, w * fit, h * fit};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
    // The index i is the same in drawn_ after the copy below, which lets IsCovered start its
    // search just past this text.
    drawnTexts_.push_back({command.object, command.name, dest, command.color, command.fontSize, i});
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.EndFrame();
  artwork_.EndFrame();
  // Kept to compare the next frame with; assigning reuses the capacity, so a steady frame allocates
  // nothing.
  drawn_ = commands_;
}

// Tests only the text's centre against the boxes of later pictures; later texts don't count. The
// text must come from the last Render, since its order is an index into drawn_.
bool SceneRenderer::IsCovered(const DrawnText& text) const {
  const float x = text.box.x + text.box.w / 2;
  const float y = text.box.y + text.box.h / 2;
  for (size_t i = text.order + 1; i < drawn_.size(); ++i) {
    const Command& c = drawn_[i];
    if (c.isText || c.color.a < 128) continue;
    if (x >= c.box.x && x <= c.box.x + c.box.w && y >= c.box.y && y <= c.box.y + c.box.h) return true;
  }
  return false;
}

void SceneRenderer::AddWorld(const eng::Engine& engine, const eng::Camera& camera, const WorldItem& item) {
  const auto* image = item.object->GetComponent<eng::Image>();
  const eng::Vec3 center = camera.WorldToScreenPoint(item.object->Position());
  const eng::Vec3 scale = item.object->LossyScale();
  // orthographicSize is half the view's height in world units: 800 pixels at size 5 make 80 pixels
  // per unit.
  const float pixelsPerUnit = static_cast<float>(engine.ScreenHeight()) / (2 * camera.orthographicSize);
  eng::Rect box;
  box.width = std::abs(scale.x) * pixelsPerUnit;
  box.height = std::abs(scale.y) * pixelsPerUnit;
  box.x = center.x - box.width / 2;
  box.y = center.y - box.height / 2;
  // Cut after the left edge is placed, so the picture empties from the right: 80 wide around 200
  // starts at 160, and half filled it covers 160 to 200.
  box.width *= image->fillAmount();
  Command command;
  command.name = &image->sprite;
  command.nameHash = std::hash<std::string>{}(image->sprite);
  command.box = ToWindow(box, engine.ScreenHeight());
  command.color = ToSdl(image->color, false);
  commands_.push_back(command);
}

// Adds up to two commands for a node, picture then text. Both are built in the same Command, so
// the text inherits the object and the clip, and every field that differs has to be set again
// before the second push.
void SceneRenderer::AddInterface(const eng::Engine& engine, const eng::InterfaceNode& node) {
  const auto* image = node.object->GetComponent<eng::Image>();
  const auto* text = node.object->GetComponent<eng::Text>();
  const bool drawImage = image != nullptr && image->enabled();
  const bool drawText = text != nullptr && text->enabled() && !text->text.empty();
  if (!drawImage && !drawText) return;
  const int height = engine.ScreenHeight();
  Command command;
  if (node.clip) {
    // Nothing can show through an empty viewport, so the node is dropped.
    if (node.clip->width <= 0 || node.clip->height <= 0) return;
    const SDL_FRect clip = ToWindow(*node.clip, height);
    command.clipped = true;
    command.clip = SDL_Rect{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                            static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
  }
  command.object = node.object;
  eng::Rect box = node.screenRect;
  // Pressed: the button and what it holds sink a little darker and smaller, about its centre.
  const bool pressed = held_ != nullptr && Under(*node.object, *held_);
  if (pressed) {
    // Written at the button's own node and read at the nodes of what it holds, so the button must
    // come before them in interface_.
    if (node.object == held_) heldCenter_ = box.Center();
    // With the centre at 200, a box from 100 to 300 becomes 106 to 294. Children move towards the
    // same centre, so the button shrinks as one piece.
    box.x = heldCenter_.x + (box.x - heldCenter_.x) * kPressedScale;
    box.y = heldCenter_.y + (box.y - heldCenter_.y) * kPressedScale;
    box.width *= kPressedScale;
    box.height *= kPressedScale;
  }
  if (drawImage && image->fillAmount() > 0) {
    eng::Rect filled = box;
    filled.width *= image->fillAmount();
    command.name = &image->sprite;
    command.nameHash = std::hash<std::string>{}(image->sprite);
    command.box = ToWindow(filled, height);
    command.color = ToSdl(image->color, node.faded);
    if (pressed) {
      // Three quarters of each colour channel, 200 to 150; alpha stays, so the button does not
      // turn see-through.
      for (Uint8* c : {&command.color.r, &command.color.g, &command.color.b}) {
        *c = static_cast<Uint8>(*c * 3 / 4);
      }
    }
    commands_.push_back(command);
  }
  if (!drawText) return;
  command.isText = true;
  command.name = &text->text;
  command.nameHash = std::hash<std::string>{}(text->text);
  // Rounded to whole pixels after both scales: 24 at a canvas scale of 1.5 and a node scale of 1.1
  // is 39.6, drawn at 40.
  command.fontSize = static_cast<int>(std::lround(text->fontSize * node.canvasScale * node.scale));
  command.box = ToWindow(box, height);
  // A text with line breaks is drawn on several lines even when it does not wrap by itself.
  const bool lines = text->wrap || text->text.find('\n') != std::string::npos;
  command.wrapWidth = lines ? static_cast<int>(box.width) : 0;
  // Text keeps its own colour even when the node is faded or pressed.
  command.color = ToSdl(text->color, false);
  command.alignLeft = text->align == eng::TextAlign::Left;
  commands_.push_back(command);
}

}  // namespace exitrow::desktop
