#include "progression/booster_manager.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/sprites.h"
#include "ui/popups/popups.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/stats_update.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// A caption over a value, in a rounded box hanging from the top of the screen.
eng::Text* StatBox(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float x,
                   const std::string& caption) {
  eng::GameObject* box = ui.Element(name, parent, {0.5f, 1}, {0.5f, 1}, {x, -84}, {156, 112});
  ui.Picture(box, sprites::kRounded, UiBuilder::kPanelColor);
  ui.Label(ui.Element("Caption", box, {0.5f, 1}, {0.5f, 1}, {0, -10}, {140, 30}), caption, 19,
           UiBuilder::kCaptionColor);
  return ui.Label(ui.Element("Value", box, {0.5f, 0}, {0.5f, 0}, {0, 12}, {140, 56}), "", 40, UiBuilder::kLabelColor);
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

  GameScreen* screen = parts.screen;
  screen->backButton = BackButton(ui, root);
  screen->pauseButton = ui.Button("PauseButton", root, {1, 1}, {-62, -40}, {100, 56}, "Pause",
                                  [screen] { screen->OnPauseButtonClicked(); });
  parts.pack =
      ui.Label(ui.Element("PackText", root, {0.5f, 1}, {0.5f, 1}, {0, -22}, {220, 46}), "", 30, UiBuilder::kLabelColor);
  parts.level = StatBox(ui, root, "Level", -172, "LEVEL");
  parts.moves = StatBox(ui, root, "Moves", 0, "MOVES");
  parts.best = StatBox(ui, root, "Best", 172, "BEST");

  eng::Button* skip = ui.Button("SkipButton", root, {0.5f, 0}, {-110, 190}, {200, 70}, "Skip (1 skip)",
                                [screen] { screen->OnSkipButtonClicked(); });
  eng::Button* skipVideo =
      style::ColorButton(ui, "SkipVideoButton", root, {0.5f, 0}, {110, 190}, {200, 70}, "Skip (video)", style::kVideo,
                         [screen] { screen->OnSkipByVideoButtonClicked(); });
  parts.screen->skipButton = skip->gameObject();
  parts.screen->skipVideo = skipVideo->gameObject();

  parts.boardButtons.push_back(ui.Button("ReplayButton", root, {0.5f, 0}, {-172, 96}, {156, 84}, "Replay",
                                         Boost<&BoosterManager::OnEventReplay>));
  eng::Button* hint =
      ui.Button("HintButton", root, {0.5f, 0}, {0, 96}, {156, 84}, "Hint", Boost<&BoosterManager::OnEventHint>);
  parts.boardButtons.push_back(hint);
  eng::GameObject* badge = ui.Element("HintCount", hint->gameObject(), {1, 1}, {0.5f, 0.5f}, {-8, -8}, {40, 40});
  ui.Picture(badge, sprites::kCircle, style::kStar);
  parts.hintCount = ui.Label(badge, "0", 20, style::kPopupText);
  // A currency label too: every balance change refreshes it and the booster's count.
  badge->AddComponent<StatsUpdate>()->currencyCode = "HT";
  parts.boardButtons.push_back(
      ui.Button("UndoButton", root, {0.5f, 0}, {172, 96}, {156, 84}, "Undo", Boost<&BoosterManager::OnEventUndo>));
  // The skips come after the three the play controller addresses by entry: shut with them while the
  // board is laid out and from a win until the next level, so a skip never cancels a win.
  parts.boardButtons.push_back(skip);
  parts.boardButtons.push_back(skipVideo);
  return parts;
}

}  // namespace exitrow
