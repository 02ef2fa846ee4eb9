#include "scenes/first_level_flow.h"

#include <algorithm>

#include "core/level.h"
#include "engine/log.h"
#include "engine/popup_manager.h"
#include "progression/game_manager.h"

namespace exitrow {

Level* FirstLevelFlow::CounterLevel(int mode) {
  GameManager* game = GameManager::instance;
  if (game == nullptr || mode < 0 || static_cast<size_t>(mode) >= game->gameModeInfors.size()) return nullptr;
  std::vector<Level>& levels = game->GetLevelGameMode(mode);
  if (levels.empty()) return nullptr;
  const int stage =
      std::clamp(game->gameModeInfors[static_cast<size_t>(mode)].currentLevel, 1, static_cast<int>(levels.size()));
  return &levels[static_cast<size_t>(stage - 1)];
}

void FirstLevelFlow::Start() {
  GameManager* game = GameManager::instance;
  if (game == nullptr) {
    eng::Log::Error("FirstLevelFlow: there is no GameManager in the scene.");
    return;
  }
  GameManager::GAME_MODE = gameModeName;
  game->SelectedGameMode(gameMode);
  Level* level = CounterLevel(gameMode);
  if (level == nullptr) {
    eng::Log::Error("FirstLevelFlow: game mode {0} has no levels to play.", gameMode);
    return;
  }
  Open(*level);
}

void FirstLevelFlow::Open(Level& level) {
  GameManager* game = GameManager::instance;
  // Start as if the level before had just been finished: the progression controller's NextLevel then
  // opens this one, or, when the level check refuses it, the next playable one (saying why once),
  // and lays out its board.
  Level before;
  before.levelStage = level.levelStage - 1;
  before.gameMode = level.gameMode;
  game->CurrentLevel = &before;
  game->NextLevel();
  if (game->CurrentLevel == &before) game->CurrentLevel = nullptr;
}

void FirstLevelFlow::OnNextLevel() {
  if (eng::PopupManager* popups = eng::PopupManager::Instance()) popups->Hide("win");
  if (GameManager::instance != nullptr) GameManager::instance->NextLevel();
}

}  // namespace exitrow
