#include "scenes/block_templates.h"

#include <string>

#include "core/block_obj.h"
#include "engine/box_collider_2d.h"
#include "engine/ease_into_place.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "scenes/sprites.h"
#include "scenes/ui_builder.h"

namespace exitrow {

namespace {

constexpr eng::Color kFadeColor{0.05f, 0.06f, 0.09f, 0.62f};
constexpr eng::Color kHintColor{1.0f, 0.87f, 0.3f, 0.95f};
constexpr eng::Color kShadowColor{0.0f, 0.0f, 0.0f, 0.38f};

eng::GameObject* BuildBlock(eng::Engine& engine, BlockType type) {
  const int length = BlockTemplates::LengthOf(type);
  const bool horizontal = BlockTemplates::IsHorizontal(type);
  const eng::Vec3 along = horizontal ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0};
  // The picture covers the cells, centred between the first and the last.
  const eng::Vec3 middle = along * (static_cast<float>(length - 1) / 2);
  const float inner = 1 - 2 * BlockTemplates::kInset;
  const float outer = static_cast<float>(length) - 2 * BlockTemplates::kInset;
  const eng::Vec3 extent = horizontal ? eng::Vec3{outer, inner, 1} : eng::Vec3{inner, outer, 1};

  UiBuilder ui(engine);
  eng::GameObject* root = engine.CreateObject("Block");
  auto* block = root->AddComponent<BlockObj>();
  block->blockRange = length;
  block->horizontal = horizontal;
  block->blockSpecial = type == kBlockMain;

  eng::GameObject* picture =
      ui.WorldPicture("image", root, middle, extent, BlockTemplates::ArtworkOf(type), BlockTemplates::ColorOf(type));
  block->image = picture->GetComponent<eng::Image>();
  // A shadow cast down and to the right onto the board, so the block stands on it; a child of the
  // picture, so it comes and goes and grows in with it. Its offset is in the picture's own units.
  constexpr float kShadowOffset = 0.06f;
  ui.WorldPicture("shadow", picture, {kShadowOffset / extent.x, -kShadowOffset / extent.y, 0.05f}, {1, 1, 1},
                  sprites::kRounded, kShadowColor)
      ->GetComponent<eng::Image>()
      ->raycastTarget = false;
  // A drop snaps the block to its cell; the picture eases the last part of the way.
  picture->AddComponent<eng::EaseIntoPlace>();
  if (type == kBlockMain) {
    // Told apart by shape as well as colour: an arrow toward the exit, on the picture so it moves
    // and grows with it (its size in the picture's units).
    ui.WorldPicture("mark", picture, {0, 0, -0.05f}, {0.55f / extent.x, 0.42f / extent.y, 1}, sprites::kArrow,
                    {1, 1, 1, 0.8f});
  }
  // Overlay and marker sit nearer the camera than the picture, so they draw over it.
  block->fadeObj =
      ui.WorldPicture("fadeObj", root, middle + eng::Vec3{0, 0, -0.1f}, extent, sprites::kRounded, kFadeColor);
  block->fadeObj->SetActive(false);
  block->hintObj =
      ui.WorldPicture("hintObj", root, middle + eng::Vec3{0, 0, -0.2f}, extent, sprites::kOutline, kHintColor);
  block->hintObj->SetActive(false);

  block->boxsObj = engine.CreateObject("boxsObj", root);
  for (int i = 0; i < length; ++i) {
    eng::GameObject* box = engine.CreateObject("box_" + std::to_string(i), block->boxsObj);
    box->SetLocalPosition(along * static_cast<float>(i));
    box->tag = "Block";
    box->layer = 0;
    box->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    block->boxs.push_back(box);
  }
  return root;
}

}  // namespace

// The main block has no length of its own here; it falls under the default of 2.
int BlockTemplates::LengthOf(BlockType type) { return type == kBlockAlongX3 || type == kBlockAlongY3 ? 3 : 2; }

bool BlockTemplates::IsHorizontal(BlockType type) {
  return type == kBlockAlongX2 || type == kBlockAlongX3 || type == kBlockMain;
}

eng::Color BlockTemplates::ColorOf(BlockType type) {
  switch (type) {
    case kBlockAlongX2:
      return {0.27f, 0.56f, 0.93f, 1};  // blue
    case kBlockAlongX3:
      return {0.25f, 0.74f, 0.5f, 1};  // green
    case kBlockAlongY2:
      return {0.97f, 0.66f, 0.22f, 1};  // amber
    case kBlockAlongY3:
      return {0.63f, 0.43f, 0.9f, 1};  // violet
    case kBlockMain:
      return {0.9f, 0.2f, 0.22f, 1};  // red
  }
  // Reached only by a value outside the five types.
  return eng::Color::White();
}

eng::Template BlockTemplates::ForType(BlockType type) {
  // The type is captured by value, so the template stays usable after this call returns.
  return [type](eng::Engine& engine) { return BuildBlock(engine, type); };
}

std::vector<eng::Template> BlockTemplates::All() {
  std::vector<eng::Template> all;
  all.reserve(kBlockTypeCount);
  // Entry i builds the type whose value is i, so the list can be indexed by BlockType.
  for (int type = 0; type < kBlockTypeCount; ++type) all.push_back(ForType(static_cast<BlockType>(type)));
  return all;
}

const char* BlockTemplates::ArtworkOf(BlockType type) {
  switch (type) {
    case kBlockAlongX2:
      return sprites::kBlockAlongX2;
    case kBlockAlongX3:
      return sprites::kBlockAlongX3;
    case kBlockAlongY2:
      return sprites::kBlockAlongY2;
    case kBlockAlongY3:
      return sprites::kBlockAlongY3;
    case kBlockMain:
      return sprites::kBlockMain;
  }
  return sprites::kRounded;
}

}  // namespace exitrow
