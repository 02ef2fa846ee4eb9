#include "core/rules/block_infor.h"
#include "scenes/block_templates.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/board_editor_screen.h"
#include "scenes/sprites.h"
#include "support/side_by_side.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// Portrait: the board under the title, and the tray and the controls in one column under it.
// Landscape: the board on the left and that column on its right, both centred on the screen's
// height, the board larger. The board's cells and its exit are laid out in fractions of it, and the
// screen places the blocks by its size, so the board may take either size.
constexpr float kPortraitBoard = 336;
constexpr float kLandscapeBoard = 560;
constexpr float kBoardTop = -110;
constexpr float kCellGap = 3;
constexpr float kTrayCell = 30;
// The column of the tray and the controls: its width, and its height from the tray's caption to the
// play button.
constexpr float kControlsWidth = 540;
constexpr float kControlsHeight = 430;

// Spans the fractions `min`..`max` of the parent, `inset` inside them on every side.
void Span(eng::GameObject* element, eng::Vec2 min, eng::Vec2 max, float inset) {
  auto* area = element->GetComponent<eng::RectArea>();
  area->anchorMin = min;
  area->anchorMax = max;
  area->SetOffsetMin({inset, inset});
  area->SetOffsetMax({-inset, -inset});
}

// A piece of the board: the screen gives it its place, its size and the block's colour.
eng::GameObject* Piece(UiBuilder& ui, eng::GameObject* board, const std::string& name, float alpha) {
  const float cell = kPortraitBoard / kBoardSize;
  eng::GameObject* piece = ui.Element(name, board, {0, 0}, {0, 0}, {0, 0}, {cell, cell});
  ui.Picture(piece, sprites::kRounded, {1, 1, 1, alpha})->raycastTarget = false;
  piece->SetActive(false);
  return piece;
}

}  // namespace

BoardEditorScreen* BuildBoardEditorScreen(UiBuilder& ui, eng::GameObject* canvas) {
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "BoardEditorScreen", true);
  auto* screen = root->AddComponent<BoardEditorScreen>();
  screen->id = std::string(screen_ids::kEditor);
  BackButton(ui, root);
  style::TopLabel(ui, root, "Title", -40, {300, 50}, "BOARD EDITOR", 36, style::kStar);
  for (int type = 0; type < kBlockTypeCount; ++type) {
    screen->blockColors.push_back(BlockTemplates::ColorOf(static_cast<BlockType>(type)));
    screen->blockPictures.emplace_back(BlockTemplates::ArtworkOf(static_cast<BlockType>(type)));
  }

  eng::GameObject* board =
      ui.Element("Board", root, {0.5f, 1}, {0.5f, 1}, {0, kBoardTop}, {kPortraitBoard, kPortraitBoard});
  ui.Picture(board, sprites::kBoard, {1, 1, 1, 1});
  screen->boardArea = board;
  constexpr float kFraction = 1.0f / kBoardSize;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      eng::GameObject* cell = ui.Element("Cell", board, {0, 0}, {0, 0}, {0, 0}, {0, 0});
      Span(cell, {x * kFraction, y * kFraction}, {(x + 1) * kFraction, (y + 1) * kFraction}, kCellGap);
      ui.Picture(cell, sprites::kCell, {1, 1, 1, 1})->raycastTarget = false;
    }
  }
  // The way out, beside the right-hand end of the main block's row.
  ui.Picture(ui.Element("Exit", board, {1, (kMainRow + 0.5f) * kFraction}, {0, 0.5f}, {4, 0}, {22, 30}),
             sprites::kArrow, {0.9f, 0.2f, 0.22f, 1})
      ->raycastTarget = false;
  for (int i = 0; i < kMaxBoardBlocks; ++i) {
    eng::GameObject* piece = Piece(ui, board, "Block", 1);
    // A decoration block: the optimum is the same without it.
    eng::GameObject* mark = ui.Fill("Mark", piece);
    ui.Picture(mark, sprites::kOutline, style::kHighlight)->raycastTarget = false;
    ui.Label(ui.Fill("Text", mark), "deco", 18, style::kHighlight);
    mark->SetActive(false);
    screen->blockViews.push_back(piece);
  }
  screen->ghost = Piece(ui, board, "Ghost", 0.7f);

  // The tray and the controls, in one column. Its elements are written from its top.
  const float controlsTop = kBoardTop - kPortraitBoard - 24;
  eng::GameObject* controls =
      ui.Element("Controls", root, {0.5f, 1}, {0.5f, 1}, {0, controlsTop}, {kControlsWidth, kControlsHeight});
  auto* sides = root->AddComponent<SideBySide>();
  sides->square = board->GetComponent<eng::RectArea>();
  sides->panel = controls->GetComponent<eng::RectArea>();
  sides->minSide = kPortraitBoard;
  sides->maxSide = kLandscapeBoard;
  // The exit beside the board, and room between.
  sides->gap = 60;
  sides->margin = 16;
  sides->top = 90;

  // The tray: one of each block to drag onto the board.
  style::TopLabel(ui, controls, "TrayCaption", -12, {500, 26}, "Drag blocks onto the board, off it to remove", 19,
                  UiBuilder::kCaptionColor);
  constexpr float kTrayTop = -30;
  eng::GameObject* tray = ui.Element("Tray", controls, {0.5f, 1}, {0.5f, 1}, {0, kTrayTop}, {500, 3 * kTrayCell + 12});
  ui.Picture(tray, sprites::kRounded, UiBuilder::kPanelColor);
  const float trayX[] = {30, 130, 280, 360};
  for (std::size_t i = 0; i < std::size(BoardEditorScreen::kTray); ++i) {
    const BoardEditorScreen::Shape shape = BoardEditorScreen::kTray[i];
    const eng::Vec2 size =
        shape.alongX ? eng::Vec2{shape.length * kTrayCell, kTrayCell} : eng::Vec2{kTrayCell, shape.length * kTrayCell};
    eng::GameObject* piece = ui.Element("TrayPiece", tray, {0, 0.5f}, {0, 0.5f}, {trayX[i], 0}, size);
    const BlockType type = BlockTypeOf(shape.alongX, shape.length, false);
    ui.Picture(piece, BlockTemplates::ArtworkOf(type), BlockTemplates::ColorOf(type));
    screen->trayPieces.push_back(piece);
  }

  const float below = kTrayTop - 3 * kTrayCell - 12;
  screen->statusText = style::TopLabel(ui, controls, "Status", below - 16, {520, 26}, "", 20, UiBuilder::kCaptionColor);
  screen->verdictText = style::TopLabel(ui, controls, "Verdict", below - 58, {520, 52}, "", 21, UiBuilder::kLabelColor);
  screen->codeText = style::TopLabel(ui, controls, "Code", below - 98, {520, 26}, "", 19, style::kStar);

  const float buttons = below - 140;
  ui.Button("CopyButton", controls, {0.5f, 1}, {-175, buttons}, {165, 52}, "Copy code",
            [screen] { screen->CopyCode(); });
  ui.Button("PasteButton", controls, {0.5f, 1}, {0, buttons}, {165, 52}, "Paste code",
            [screen] { screen->PasteCode(); });
  ui.Button("NewButton", controls, {0.5f, 1}, {175, buttons}, {165, 52}, "New board",
            [screen] { screen->ClearBoard(); });

  const float kept = buttons - 60;
  ui.Button("PreviousKept", controls, {0.5f, 1}, {-225, kept}, {60, 52}, "<", [screen] { screen->ShowKept(-1); });
  eng::GameObject* keptBox = ui.Element("MyBoards", controls, {0.5f, 1}, {0.5f, 0.5f}, {-100, kept}, {180, 52});
  ui.Picture(keptBox, sprites::kRounded, UiBuilder::kPanelColor);
  screen->myBoardsText = ui.Label(ui.Fill("Text", keptBox), "", 20, UiBuilder::kLabelColor);
  ui.Button("NextKept", controls, {0.5f, 1}, {25, kept}, {60, 52}, ">", [screen] { screen->ShowKept(1); });
  ui.Button("KeepButton", controls, {0.5f, 1}, {115, kept}, {100, 52}, "Keep", [screen] { screen->KeepBoard(); });
  ui.Button("DeleteButton", controls, {0.5f, 1}, {220, kept}, {90, 52}, "Delete", [screen] { screen->DeleteKept(); });

  screen->playButton = style::ColorButton(ui, "PlayBoardButton", controls, {0.5f, 1}, {0, kept - 62}, {260, 56}, "PLAY",
                                          style::kGo, [screen] { screen->Play(); });
  return screen;
}

}  // namespace exitrow
