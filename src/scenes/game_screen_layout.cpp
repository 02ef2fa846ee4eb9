#include "progression/booster_manager.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/game_screen.h"
#include "scenes/screens/stats_update.h"
#include "scenes/sprites.h"
#include "support/orientation_placement.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// Portrait: the labels in a row above the board and the buttons in rows under it. Landscape: the board
// in the middle, the labels in a column on its left and the buttons in one on its right, both centred
// on the screen's height. Positions are from the element's anchor, in canvas units.
constexpr float kColumn = 110;  // a landscape column's centre, from its edge of the screen
// Room the board leaves for the controls: portrait above and below it, landscape on either side.
constexpr float kPortraitTop = 204;
constexpr float kPortraitBottom = 240;
constexpr float kLandscapeSide = 220;
constexpr float kBoardMargin = 8;

// In landscape, `element` has its own size at a point of the left (side -1) or right (side 1) column,
// `y` from the middle of the screen's height.
void InColumn(eng::GameObject* element, int side, float y) {
  auto* area = element->GetComponent<eng::RectArea>();
  auto* placement = element->AddComponent<OrientationPlacement>();
  placement->portrait = RectPlacement::Of(*area);
  const eng::Vec2 anchor{side < 0 ? 0.0f : 1.0f, 0.5f};
  placement->landscape = {anchor, anchor, {0.5f, 0.5f}, {static_cast<float>(side) * -kColumn, y}, area->sizeDelta};
}

// A caption over a value, in a rounded box hanging from the top of the screen.
eng::Text* StatBox(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float x, float landscapeY,
                   const std::string& caption) {
  eng::GameObject* box = ui.Element(name, parent, {0.5f, 1}, {0.5f, 1}, {x, -84}, {156, 112});
  ui.Picture(box, sprites::kCard, UiBuilder::kPanelColor);
  InColumn(box, -1, landscapeY);
  ui.Label(ui.Element("Caption", box, {0.5f, 1}, {0.5f, 1}, {0, -10}, {140, 30}), caption, 19,
           UiBuilder::kCaptionColor);
  return ui.Label(ui.Element("Value", box, {0.5f, 0}, {0.5f, 0}, {0, 12}, {140, 56}), "", 40, UiBuilder::kLabelColor);
}

// A balance in a round badge on the top-right corner of a button: it counts what the button spends.
eng::Text* CountBadge(UiBuilder& ui, eng::Button* button, const std::string& name, const std::string& code) {
  eng::GameObject* badge = ui.Element(name, button->gameObject(), {1, 1}, {0.5f, 0.5f}, {-8, -8}, {40, 40});
  ui.Picture(badge, sprites::kCircle, style::kStar);
  eng::Text* count = ui.Label(badge, "0", 20, style::kPopupText);
  // A currency label: every balance change refreshes it.
  badge->AddComponent<StatsUpdate>()->currencyCode = code;
  return count;
}

// The element the board fills: between the labels and the buttons.
eng::RectArea* BoardArea(UiBuilder& ui, eng::GameObject* root) {
  eng::GameObject* area = ui.Fill("BoardArea", root);
  auto* rect = area->GetComponent<eng::RectArea>();
  auto* placement = area->AddComponent<OrientationPlacement>();
  const auto between = [&](eng::Vec2 min, eng::Vec2 max) {
    rect->Stretch();
    rect->SetOffsetMin(min);
    rect->SetOffsetMax(max);
    return RectPlacement::Of(*rect);
  };
  placement->landscape = between({kLandscapeSide, kBoardMargin}, {-kLandscapeSide, -kBoardMargin});
  placement->portrait = between({kBoardMargin, kPortraitBottom}, {-kBoardMargin, -kPortraitTop});
  return rect;
}

template <void (BoosterManager::*Operation)()>
void Boost() {
  if (BoosterManager::instance != nullptr) (BoosterManager::instance->*Operation)();
}

}  // namespace

GameScreenParts BuildGameScreen(UiBuilder& ui, eng::GameObject* canvas, eng::GameObject* playingObj) {
  GameScreenParts parts;
  // No backdrop: the board shows through.
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "GameScreen", false);
  parts.screen = root->AddComponent<GameScreen>();
  parts.screen->id = std::string(screen_ids::kGame);
  parts.screen->playingObj = playingObj;
  parts.boardArea = BoardArea(ui, root);

  GameScreen* screen = parts.screen;
  screen->backButton = BackButton(ui, root);
  screen->pauseButton = ui.Button("PauseButton", root, {1, 1}, {-62, -40}, {100, 56}, "Pause",
                                  [screen] { screen->OnPauseButtonClicked(); });
  eng::GameObject* pack = ui.Element("PackText", root, {0.5f, 1}, {0.5f, 1}, {0, -22}, {220, 46});
  parts.pack = ui.Label(pack, "", 30, UiBuilder::kLabelColor);
  InColumn(pack, -1, 210);
  parts.level = StatBox(ui, root, "Level", -172, 120, "LEVEL");
  parts.moves = StatBox(ui, root, "Moves", 0, 0, "MOVES");
  parts.best = StatBox(ui, root, "Best", 172, -120, "BEST");

  eng::Button* skip = ui.Button("SkipButton", root, {0.5f, 0}, {-110, 190}, {200, 70}, "Skip (1 skip)",
                                [screen] { screen->OnSkipButtonClicked(); });
  InColumn(skip->gameObject(), 1, -100);
  parts.skipCount = CountBadge(ui, skip, "SkipCount", "SL");
  parts.screen->skipButtonText = skip->gameObject()->Find("Label")->GetComponent<eng::Text>();
  eng::Button* skipVideo =
      style::ColorButton(ui, "SkipVideoButton", root, {0.5f, 0}, {110, 190}, {200, 70}, "Skip (video)", style::kVideo,
                         [screen] { screen->OnSkipByVideoButtonClicked(); });
  InColumn(skipVideo->gameObject(), 1, -190);
  parts.screen->skipButton = skip->gameObject();
  parts.screen->skipVideo = skipVideo->gameObject();

  eng::Button* replay = ui.Button("ReplayButton", root, {0.5f, 0}, {-172, 96}, {156, 84}, "Replay",
                                  Boost<&BoosterManager::OnEventReplay>);
  InColumn(replay->gameObject(), 1, 210);
  eng::Button* hint =
      ui.Button("HintButton", root, {0.5f, 0}, {0, 96}, {156, 84}, "Hint", Boost<&BoosterManager::OnEventHint>);
  InColumn(hint->gameObject(), 1, 106);
  parts.hintCount = CountBadge(ui, hint, "HintCount", "HT");
  eng::Button* undo =
      ui.Button("UndoButton", root, {0.5f, 0}, {172, 96}, {156, 84}, "Undo", Boost<&BoosterManager::OnEventUndo>);
  InColumn(undo->gameObject(), 1, 2);
  parts.boardButtons = {replay, hint, undo};
  // The skips come after the three the play controller addresses by entry: shut with them while the
  // board is laid out and from a win until the next level, so a skip never cancels a win.
  parts.boardButtons.push_back(skip);
  parts.boardButtons.push_back(skipVideo);
  return parts;
}

}  // namespace exitrow
