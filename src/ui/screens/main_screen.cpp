/*
 * Handles the title screen's buttons by handing each on to the game, popup or screen manager, and
 * sets the frame rate when the screen wakes.
 */
#include "ui/screens/main_screen.h"

#include "backend/main_manager.h"
#include "engine/engine.h"
#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {

void MainScreen::Awake() { GetEngine().GetApp().targetFrameRate = kTargetFrameRate; }

void MainScreen::OnPlayClicked() {
  // The mode is chosen before the level screen opens, because LevelScreen::Show reads its title
  // and mode position from GameManager.
  GameManager::GAME_MODE = "Easy";
  if (GameManager::instance != nullptr) GameManager::instance->SelectedGameMode(0);
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kLevels);
}

void MainScreen::ShowPopupSeting() { Popups::ShowSettings(); }
void MainScreen::ShowOfferWall() { Popups::ShowOfferWall(); }
void MainScreen::ShowAchievementScreen() { Popups::ShowAchievement(); }

void MainScreen::OnRateUs() {
  if (MainManager::instance != nullptr) MainManager::instance->ShowRateUS();
}

}  // namespace exitrow
