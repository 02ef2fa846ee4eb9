#include <string>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scroll_view.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/pack_list_item.h"
#include "scenes/screens/pack_screen.h"
#include "scenes/sprites.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

constexpr eng::Vec2 kCardSize{500, 140};
// Dark enough under the stars a pack needs, written in the star's yellow, to read at any size.
constexpr eng::Color kLockedPill{0.24f, 0.26f, 0.31f, 1};

// One card: the banner, the mode's name, and either its level progress or its lock with the stars
// it needs.
eng::GameObject* PackCard(eng::Engine& engine) {
  UiBuilder ui(engine);
  eng::GameObject* card = ui.Element("PackCard", nullptr, {0.5f, 1}, {0.5f, 1}, {0, 0}, kCardSize);
  ui.Picture(card, sprites::kCard, UiBuilder::kPanelColor);
  auto* item = card->AddComponent<PackListItem>();
  card->AddComponent<eng::Button>()->onClick.AddListener([item] { item->OnEventClicked(); });

  eng::GameObject* banner = ui.Element("Banner", card, {0, 0.5f}, {0, 0.5f}, {14, 0}, {112, 112});
  // The pack's own banner (modes.json names it); a plain card until it is set.
  item->banner = ui.Picture(banner, sprites::kCard, eng::Color::White());
  item->banner->raycastTarget = false;
  item->gameModeText =
      ui.Label(ui.Element("ModeName", card, {0, 1}, {0, 1}, {144, -16}, {340, 46}), "", 32, UiBuilder::kLabelColor);

  item->showLevel = ui.Element("Progress", card, {0, 0}, {0, 0}, {144, 16}, {340, 56});
  ui.Label(ui.Element("Caption", item->showLevel, {0, 0.5f}, {0, 0.5f}, {0, 0}, {110, 40}), "LEVEL", 20,
           UiBuilder::kCaptionColor);
  item->levelText = ui.Label(ui.Element("LevelProgress", item->showLevel, {0, 0.5f}, {0, 0.5f}, {110, 0}, {200, 40}),
                             "", 28, UiBuilder::kLabelColor);

  item->locked = ui.Element("Locked", card, {0, 0}, {0, 0}, {144, 16}, {340, 56});
  ui.Picture(item->locked, sprites::kCard, kLockedPill)->raycastTarget = false;
  // A locked pack's banner is dimmed under a lock; the veil belongs to the lock's group, so it goes
  // when the pack opens.
  eng::GameObject* veil = ui.Element("BannerVeil", item->locked, {0, 0.5f}, {0, 0.5f}, {14 - 144, 70 - 44}, {112, 112});
  ui.Picture(veil, sprites::kCard, style::kOverlay)->raycastTarget = false;
  ui.Picture(ui.Element("BannerLock", veil, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 56}), sprites::kLock,
             UiBuilder::kLabelColor)
      ->raycastTarget = false;
  ui.Picture(ui.Element("LockIcon", item->locked, {0, 0.5f}, {0, 0.5f}, {12, 0}, {28, 34}), sprites::kLock,
             UiBuilder::kLabelColor)
      ->raycastTarget = false;
  ui.Label(ui.Element("Caption", item->locked, {0, 0.5f}, {0, 0.5f}, {48, 0}, {150, 40}), "LOCKED  needs", 20,
           UiBuilder::kLabelColor);
  item->starRequestText = ui.Label(ui.Element("StarRequest", item->locked, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {140, 40}),
                                   "", 28, style::kStar);
  return card;
}

}  // namespace

PackScreen* BuildPackScreen(UiBuilder& ui, eng::GameObject* canvas) {
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "PackScreen", true);
  auto* screen = root->AddComponent<PackScreen>();
  screen->id = std::string(screen_ids::kPacks);
  BackButton(ui, root);
  style::TopLabel(ui, root, "PackTitle", -40, {200, 50}, "PACKS", 36, style::kStar);
  eng::GameObject* stars = ui.Element("PackStarsBox", root, {1, 1}, {0.5f, 0.5f}, {-80, -40}, {140, 52});
  ui.Picture(stars, sprites::kCard, UiBuilder::kPanelColor);
  screen->starAllModeText = ui.Label(stars, "", 22, style::kStar);

  eng::GameObject* view = ui.Element("PackScroll", root, {0.5f, 0}, {0.5f, 0}, {0, 20}, {520, 860});
  // From under the header to the bottom, however tall the screen is.
  auto* viewArea = view->GetComponent<eng::RectArea>();
  viewArea->anchorMax = {0.5f, 1};
  viewArea->SetOffsetMin({-260, 20});
  viewArea->SetOffsetMax({260, -76});
  ui.Picture(view, sprites::kSquare, {0, 0, 0, 0});
  viewArea->clipsChildren = true;
  auto* scroll = view->AddComponent<eng::ScrollView>();
  scroll->horizontal = false;
  screen->listScrollView = scroll;
  screen->packListContainer =
      ui.Element("PackContent", view, {0, 1}, {0, 1}, {0, 0}, {520, 860})->GetComponent<eng::RectArea>();
  scroll->content = screen->packListContainer;
  screen->packItemTemplate = PackCard;
  return screen;
}

}  // namespace exitrow
