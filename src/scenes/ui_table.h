#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/popup_base.h"
#include "engine/screen_base.h"
#include "scenes/screen_layouts.h"
#include "scenes/ui_builder.h"

namespace exitrow {

class SoundManager;

// Every screen and popup of the game scene, one row each: the id it is addressed by, the builder
// that makes it and where a player meets it, with the typed call of each form a popup takes. The
// scene builds from these tables and the tests walk them, so a new screen or popup is one row.

// What the builders are given, and what they leave for the scene's controllers.
struct UiParts {
  UiBuilder& ui;
  // The screen manager's or the popup manager's object.
  eng::GameObject* parent = nullptr;
  // The level screen keeps one list per game mode.
  size_t modes = 0;
  // The board's world objects, which the game screen turns on and off.
  eng::GameObject* playing = nullptr;
  // The settings' switches show its state.
  SoundManager* sound = nullptr;
  GameScreenParts gameScreen;
};

// Where a player first meets a screen or a popup.
enum class Seen {
  // On show when the game has started: the title screen, the consent question.
  AtStart,
  // Over the title screen, or opened from it by its id (and left with the back key).
  OverTitle,
  // Over a level in play.
  InPlay,
  // Along the way into a level (the level list, the game screen): reached by the buttons a player
  // presses, not by its id.
  OnTheWayToPlay,
};

struct ScreenRow {
  std::string_view id;
  eng::ScreenBase* (*build)(UiParts&);
  Seen seen;
};

// One form of a popup as a player sees it, opened by its typed call (ui/popups/popups.h).
struct PopupForm {
  std::string_view name;
  bool (*show)();
};

struct PopupRow {
  std::string_view id;
  eng::PopupBase* (*build)(UiParts&);
  Seen seen;
  // Every form it takes; the first is its plain one.
  std::vector<PopupForm> forms;
};

// In the order they are built: the first is drawn lowest. The screen manager and the popup manager
// hold them in this order.
const std::vector<ScreenRow>& ScreenTable();
const std::vector<PopupRow>& PopupTable();

}  // namespace exitrow
