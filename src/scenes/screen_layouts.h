#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "scenes/ui_builder.h"

namespace exitrow {

class BoardEditorScreen;
class DailyBonusScreen;
class GameScreen;
class LevelScreen;
class MainScreen;
class PackScreen;

// The screens of the game scene, each a full-canvas element under `canvas` with its screen
// component. Layout is written for the 540 × 960 reference canvas.

// A balance in a pill: a caption and a label that follows the currency `code`.
void CurrencyPill(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 at,
                  const std::string& caption, const std::string& code);
// The top-left button that goes back one screen (as the back key does).
eng::Button* BackButton(UiBuilder& ui, eng::GameObject* screen);

MainScreen* BuildMainScreen(UiBuilder& ui, eng::GameObject* canvas);

// What the game screen carries for the controllers: the play flow's labels, the hint and skip counts,
// the board buttons in the play controller's order (replay, hint, undo, then the skips) and the
// element the camera fits the board into.
struct GameScreenParts {
  GameScreen* screen = nullptr;
  eng::RectArea* boardArea = nullptr;
  eng::Text* skipCount = nullptr;
  eng::Text* level = nullptr;
  eng::Text* pack = nullptr;
  eng::Text* moves = nullptr;
  eng::Text* best = nullptr;
  eng::Text* hintCount = nullptr;
  std::vector<eng::Button*> boardButtons;
};
// `playingObj` is the board's world objects, which the screen turns on and off.
GameScreenParts BuildGameScreen(UiBuilder& ui, eng::GameObject* canvas, eng::GameObject* playingObj);

DailyBonusScreen* BuildDailyBonusScreen(UiBuilder& ui, eng::GameObject* canvas);

BoardEditorScreen* BuildBoardEditorScreen(UiBuilder& ui, eng::GameObject* canvas);

// One scroll view and pager per game mode.
LevelScreen* BuildLevelScreen(UiBuilder& ui, eng::GameObject* canvas, size_t modes);

PackScreen* BuildPackScreen(UiBuilder& ui, eng::GameObject* canvas);

}  // namespace exitrow
