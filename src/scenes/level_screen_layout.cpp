#include <string>

#include "core/rules/block_infor.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/pager.h"
#include "engine/scroll_view.h"
#include "progression/game_manager.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/block_level_show.h"
#include "scenes/screens/level_list_item.h"
#include "scenes/screens/level_page.h"
#include "scenes/screens/level_screen.h"
#include "scenes/sprites.h"
#include "support/grid_layout_group_support.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// A card of the level list. Five rows of them fit between the header and the page buttons on the
// shortest screen a menu gets (884 canvas units), banner included; a taller screen spreads the rows.
constexpr eng::Vec2 kItemSize{164, 138};
constexpr float kCell = 17;  // a cell of the miniature, in canvas units
constexpr int kColumns = 3;
constexpr int kRows = 5;
constexpr eng::Color kMainPiece{0.9f, 0.2f, 0.22f, 1};
constexpr eng::Color kPiece{0.55f, 0.62f, 0.74f, 1};
constexpr eng::Color kMiniBoard{0.12f, 0.14f, 0.18f, 1};
constexpr eng::Color kStarDim{0.3f, 0.32f, 0.38f, 1};

// Room above and below a list for the header and the page buttons, in canvas units.
constexpr float kHeaderRoom = 76;
// The page label is 50 tall and centred 50 above the bottom, so it ends at 75, just below the
// list.
constexpr float kFooterRoom = 86;

// A list 520 wide that fills its screen's height but for a header and a footer.
void StretchBetween(eng::RectArea& area, float top, float bottom) {
  // Both x anchors sit in the middle, so the offsets alone fix the width, while the y anchors at 0
  // and 1 make the height follow the parent. On a 960-unit screen a header of 76 and a footer of
  // 86 leave 798.
  area.anchorMin = {0.5f, 0};
  area.anchorMax = {0.5f, 1};
  area.SetOffsetMin({-260, bottom});
  // The top offset is negated because it is measured upwards from the parent's top edge.
  area.SetOffsetMax({260, -top});
}

// A piece of the miniature: `along` cells along x (or y) from its lowest-left cell.
eng::Template PieceTemplate(int length, bool alongX, eng::Color color) {
  return [=](eng::Engine& engine) {
    UiBuilder ui(engine);
    const eng::Vec2 size = alongX ? eng::Vec2{kCell * static_cast<float>(length) - 2, kCell - 2}
                                  : eng::Vec2{kCell - 2, kCell * static_cast<float>(length) - 2};
    eng::GameObject* piece = ui.Element("Piece", nullptr, {0, 0}, {0, 0}, {0, 0}, size);
    ui.Picture(piece, sprites::kButton, color)->raycastTarget = false;
    piece->AddComponent<BlockLevelShow>();
    return piece;
  };
}

// Indexed by block type, so the size must stay above the highest type used here. A new type needs
// its own entry, as an unset one is an empty template.
std::vector<eng::Template> PieceTemplates() {
  std::vector<eng::Template> pieces(5);
  pieces[kBlockAlongX2] = PieceTemplate(2, true, kPiece);
  pieces[kBlockAlongX3] = PieceTemplate(3, true, kPiece);
  pieces[kBlockAlongY2] = PieceTemplate(2, false, kPiece);
  pieces[kBlockAlongY3] = PieceTemplate(3, false, kPiece);
  pieces[kBlockMain] = PieceTemplate(2, true, kMainPiece);
  return pieces;
}

// A picture centred at `at` from its anchor. It is no raycast target, so a press on it can reach
// the button of the item underneath.
eng::GameObject* Decoration(UiBuilder& ui, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                            eng::Vec2 at, eng::Vec2 size, const std::string& sprite, eng::Color color) {
  eng::GameObject* object = ui.Element(name, parent, anchor, {0.5f, 0.5f}, at, size);
  ui.Picture(object, sprite, color)->raycastTarget = false;
  return object;
}

// One level: its number and stars over the miniature of its board, and the marks of its state. The
// item is its grid cell (which the player presses); the card in its middle keeps its size.
eng::GameObject* LevelItem(eng::Engine& engine) {
  UiBuilder ui(engine);
  eng::GameObject* cell = ui.Element("LevelItem", nullptr, {0, 1}, {0.5f, 0.5f}, {0, 0}, kItemSize);
  ui.Picture(cell, sprites::kSquare, {0, 0, 0, 0});
  auto* item = cell->AddComponent<LevelListItem>();
  cell->AddComponent<eng::Button>()->onClick.AddListener([item] { item->OnEventClicked(); });
  eng::GameObject* card =
      Decoration(ui, "Card", cell, {0.5f, 0.5f}, {0, 0}, kItemSize, sprites::kCard, UiBuilder::kPanelColor);

  item->highLightObj =
      Decoration(ui, "HighLight", card, {0.5f, 0.5f}, {0, 0}, kItemSize, sprites::kFrame, style::kHighlight);
  item->levelText =
      ui.Label(ui.Element("LevelNumber", card, {0, 1}, {0, 1}, {10, -5}, {56, 24}), "", 22, UiBuilder::kLabelColor);
  // The miniature: 6 × 6 cell anchors on a dark square, as large as the card leaves under the number.
  const float side = kCell * kBoardSize + 2;
  item->blockContainer = ui.Element("Board", card, {0.5f, 0}, {0.5f, 0}, {0, 6}, {side, side});
  ui.Picture(item->blockContainer, sprites::kRounded, kMiniBoard)->raycastTarget = false;
  item->gridContainers.resize(kBoardSize);
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      item->gridContainers[static_cast<size_t>(y)].grids[static_cast<size_t>(x)] =
          ui.Element("Cell", item->blockContainer, {0, 0}, {0, 0},
                     {kCell * static_cast<float>(x) + 1, kCell * static_cast<float>(y) + 1}, {kCell, kCell});
    }
  }
  item->blockTemplates = PieceTemplates();

  item->starObj = ui.Element("Stars", card, {1, 1}, {1, 1}, {-8, -7}, {66, 20});
  for (int i = 0; i < 3; ++i) {
    const eng::Vec2 at{static_cast<float>(i - 1) * 22, 0};
    Decoration(ui, "StarDim", item->starObj, {0.5f, 0.5f}, at, {19, 19}, sprites::kStarEmpty, kStarDim);
    item->starsLight[static_cast<size_t>(i)] =
        Decoration(ui, "StarLit", item->starObj, {0.5f, 0.5f}, at, {19, 19}, sprites::kStar, style::kStar);
  }
  item->completeObj =
      Decoration(ui, "Complete", card, {1, 0}, {-15, 16}, {20, 20}, sprites::kTick, eng::Color::White());
  item->fadeObj = Decoration(ui, "Fade", card, {0.5f, 0.5f}, {0, 0}, kItemSize, sprites::kRounded, style::kOverlay);
  item->lockedObj =
      Decoration(ui, "Lock", card, {0.5f, 0}, {0, 6 + side / 2}, {34, 40}, sprites::kLock, style::kLocked);
  return cell;
}

// A page: fifteen level items in five rows of three, each in a cell of a fifth of the page's height
// and a third of its width.
eng::GameObject* Page(eng::Engine& engine) {
  UiBuilder ui(engine);
  eng::GameObject* page = ui.Element("LevelPage", nullptr, {0, 0}, {0.5f, 0.5f}, {0, 0}, {500, 800});
  auto* grid = page->AddComponent<eng::GridLayout>();
  grid->cellSize = kItemSize;
  grid->columnCount = kColumns;
  grid->childAlignment = {0.5f, 0.5f};
  // The reference cell, which the grid's cells follow through every change of the screen's size.
  eng::GameObject* reference = ui.Fill("CellSize", page);
  auto* referenceArea = reference->GetComponent<eng::RectArea>();
  referenceArea->anchorMax = {1.0f / kColumns, 1.0f / kRows};
  reference->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
  page->AddComponent<GridLayoutGroupSupport>()->rectDefault = referenceArea;
  page->AddComponent<LevelPage>()->levelItemTemplate = LevelItem;
  return page;
}

}  // namespace

LevelScreen* BuildLevelScreen(UiBuilder& ui, eng::GameObject* canvas, size_t modes) {
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "LevelScreen", true);
  auto* screen = root->AddComponent<LevelScreen>();
  screen->id = std::string(screen_ids::kLevels);
  BackButton(ui, root);
  screen->title = style::TopLabel(ui, root, "LevelTitle", -40, {220, 50}, "", 36, style::kStar);
  eng::GameObject* stars = ui.Element("LevelStarsBox", root, {1, 1}, {0.5f, 0.5f}, {-80, -40}, {140, 52});
  ui.Picture(stars, sprites::kCard, UiBuilder::kPanelColor);
  screen->starInGameMode = ui.Label(stars, "", 22, style::kStar);

  screen->pageTemplate = Page;
  for (size_t i = 0; i < modes; ++i) {
    eng::GameObject* view =
        ui.Element("LevelScroll" + std::to_string(i), root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {520, 800});
    // Between the header and the page buttons, however tall the screen is.
    StretchBetween(*view->GetComponent<eng::RectArea>(), kHeaderRoom, kFooterRoom);
    ui.Picture(view, sprites::kSquare, {0, 0, 0, 0});
    view->GetComponent<eng::RectArea>()->clipsChildren = true;
    auto* scroll = view->AddComponent<eng::ScrollView>();
    scroll->content = ui.Element("Content", view, {0, 0}, {0, 0}, {0, 0}, {520, 800})->GetComponent<eng::RectArea>();
    scroll->vertical = false;
    auto* pager = view->AddComponent<eng::Pager>();
    pager->scrollView = scroll;
    screen->scrollViews.push_back(scroll);
    screen->pagers.push_back(pager);
  }

  const auto turn = [screen](bool forward) {
    if (static_cast<size_t>(screen->currentPositionMode) >= screen->pagers.size()) return;
    eng::Pager* pager = screen->pagers[static_cast<size_t>(screen->currentPositionMode)];
    if (forward) {
      pager->NextPage();
    } else {
      pager->PreviousPage();
    }
  };
  ui.Button("PreviousPageButton", root, {0.5f, 0}, {-170, 50}, {110, 60}, "<", [turn] { turn(false); });
  screen->pageText = ui.Label(ui.Element("PageText", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 50}, {160, 50}), "", 30,
                              UiBuilder::kLabelColor);
  ui.Button("NextPageButton", root, {0.5f, 0}, {170, 50}, {110, 60}, ">", [turn] { turn(true); });
  return screen;
}

}  // namespace exitrow
