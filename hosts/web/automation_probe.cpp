/*
 * Builds a JSON snapshot of the running game by reading the engine's singletons and scene objects,
 * then returns it as text. Screen, popups, buttons, levels and inputOpen are present in every
 * snapshot, while the win stars and the board's details appear only when their objects exist, so a
 * reader has to test for those keys. Layout boxes go through ScreenToWindow and board cells
 * through WorldToWindow, which puts all reported positions in one coordinate space.
 */
#include "automation_probe.h"

#include <nlohmann/json.hpp>

#include "backend/playfab_manager.h"
#include "core/block_obj.h"
#include "core/level.h"
#include "core/playing_manager.h"
#include "desktop_host.h"
#include "engine/engine.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "scenes/canvas_layout.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/level_list_item.h"
#include "scenes/ui_table.h"

namespace exitrow::web {

namespace {

nlohmann::json Point(SDL_FPoint point) { return nlohmann::json::array({point.x, point.y}); }

}  // namespace

std::string ProbeJson(desktop::DesktopHost& host) {
  using nlohmann::json;
  eng::Engine& engine = host.Engine();
  json probe = json::object();
  const eng::ScreenManager* screens = eng::ScreenManager::Instance();
  probe["screen"] = screens != nullptr ? screens->CurrentId() : std::string();
  // The size the scenes are laid out for, in device pixels.
  probe["pixels"] = json::array({engine.ScreenWidth(), engine.ScreenHeight()});
  json popups = json::array();
  if (const eng::PopupManager* manager = eng::PopupManager::Instance()) {
    for (const PopupRow& row : PopupTable()) {
      if (manager->IsShowing(row.id)) popups.push_back(std::string(row.id));
    }
    // The cast gives null when no popup is registered under this name or it has another type; both
    // star keys are then left out, as they are while the popup is hidden.
    if (const auto* win = dynamic_cast<const PopupWin*>(manager->Get("win"));
        win != nullptr && manager->IsShowing("win")) {
      probe["winStars"] = win->myStars;
      // Stars that have popped in to their full size.
      int shown = 0;
      for (const eng::GameObject* star : win->stars) {
        // Counting by scale lets a reader wait for the pop-in to finish: with three stars at
        // scales 1.0, 1.0 and 0.4 the count is 2.
        if (star != nullptr && star->activeInHierarchy() && star->LocalScale().x >= 1.0f) ++shown;
      }
      probe["winStarsShown"] = shown;
    }
  }
  probe["popups"] = std::move(popups);
  // The level counter as the backend last answered it.
  probe["levelCounter"] = Account().GetCurrency("LV");

  // Named buttons that are showing, at their centres.
  json buttons = json::object();
  for (const char* name : {"AcceptButton", "PrivacyButton", "PlayButton", "ClaimButton", "NextButton", "BackButton"}) {
    const eng::GameObject* object = engine.Find(name);
    // A button that is missing, hidden or without a layout box gets no key, so finding its name
    // here means there is a point to press.
    if (object == nullptr || !object->activeInHierarchy()) continue;
    if (const auto box = CanvasLayout::BoxOf(*object)) {
      const eng::Vec2 center = box->Center();
      buttons[name] = Point(host.ScreenToWindow(center.x, center.y));
    }
  }
  probe["buttons"] = std::move(buttons);

  json levels = json::array();
  for (const LevelListItem* item : engine.FindObjectsOfType<LevelListItem>()) {
    // An item without level data has no stage to report and is skipped, so the array can be
    // shorter than the list on screen.
    if (item->dataObject == nullptr) continue;
    const auto box = CanvasLayout::BoxOf(*item->gameObject());
    if (!box) continue;
    const eng::Vec2 center = box->Center();
    levels.push_back({{"stage", item->dataObject->levelStage},
                      {"locked", item->locked},
                      {"at", Point(host.ScreenToWindow(center.x, center.y))}});
  }
  probe["levels"] = std::move(levels);

  const PlayingManager* play = PlayingManager::instance;
  // True only between the start of play and the win, and only with blocks on the board; without a
  // playing manager it is false.
  probe["inputOpen"] =
      play != nullptr && play->IsMoveBeginGame() && !play->IsWinGame() && !play->blockObjsInGame.empty();
  if (play != nullptr && GameManager::instance != nullptr && GameManager::instance->CurrentLevel != nullptr) {
    const Level& level = *GameManager::instance->CurrentLevel;
    probe["level"] = level.levelStage;
    json blocks = json::array();
    for (const BlockObj* block : play->blockObjsInGame) {
      blocks.push_back(
          {{"x", block->GetIntPositionX()}, {"y", block->GetIntPositionY()}, {"horizontal", block->GetHorizontal()}});
    }
    probe["blocks"] = std::move(blocks);
    json solution = json::array();
    for (const HintInfor& step : level.hintContainer.hints) {
      solution.push_back({{"blockIndex", step.blockIndex}, {"numberMove", step.numberMove}});
    }
    probe["solution"] = std::move(solution);
    // A board cell (x, y) is at origin + (x, y) * unit in the page.
    const SDL_FPoint origin = host.WorldToWindow(0, 0);
    // Two world points give the mapping: with (0, 0) at (100, 500) and (1, 1) at (140, 460), unit
    // is (40, -40) and cell (2, 3) lies at (180, 380). The sign of each unit carries the axis
    // direction.
    const SDL_FPoint one = host.WorldToWindow(1, 1);
    probe["cells"] = {{"origin", Point(origin)}, {"unit", json::array({one.x - origin.x, one.y - origin.y})}};
  }
  return probe.dump();
}

}  // namespace exitrow::web
