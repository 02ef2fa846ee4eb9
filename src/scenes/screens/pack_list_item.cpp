/*
 * Fills a pack card from a game mode and opens that mode's level list on a tap. Initialize caches
 * the lock's RectArea for Setup, and Setup may run again with another mode. Setup also decides the
 * lock, and OnEventClicked goes by that stored result.
 */
#include "scenes/screens/pack_list_item.h"

#include <fmt/format.h>

#include <string>

#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {

void PackListItem::Initialize(GameModeInfor& /*mode*/) {
  rectLocked = locked != nullptr ? locked->GetComponent<eng::RectArea>() : nullptr;
}

void PackListItem::Setup(GameModeInfor& mode, bool /*isExpanded*/) {
  if (rectLocked != nullptr) rectLocked->gameObject()->SetLocalScale(eng::Vec3::One(1));
  if (banner != nullptr && !mode.bannerGameMode.empty()) banner->sprite = mode.bannerGameMode;
  if (gameModeText != nullptr) gameModeText->text = mode.nameGameMode;
  GameManager* game = GameManager::instance;
  // A mode that asks for 30 stars stays locked at 29 and opens at 30; without a GameManager it
  // stays locked.
  unlock = game != nullptr && game->totalStarEarnAllMode >= mode.starRequest;
  if (locked != nullptr) locked->SetActive(!unlock);
  if (showLevel != nullptr) showLevel->SetActive(unlock);
  if (levelText != nullptr) {
    const int level = game != nullptr ? game->GetLevelCompleteMode(mode.idGameMode) : 0;
    levelText->text = fmt::format("{0}/{1}", level, mode.datas.size());
  }
  if (starRequestText != nullptr) starRequestText->text = std::to_string(mode.starRequest);
  // Points at the caller's mode, which has to outlive the card's use of it.
  dataObject = &mode;
}

void PackListItem::OnEventClicked() {
  GameManager* game = GameManager::instance;
  if (dataObject == nullptr || game == nullptr) return;
  if (!unlock) {
    Popups::ShowLock(game->totalStarEarnAllMode);
    return;
  }
  // Set before the screen is shown, because LevelScreen::Show copies it into the title.
  GameManager::GAME_MODE = dataObject->nameGameMode;
  game->SelectedGameMode(dataObject->idGameMode);
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kLevels);
}

}  // namespace exitrow
