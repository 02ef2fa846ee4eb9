#include "scenes/screens/pack_screen.h"

#include "base/log.h"
#include "progression/game_manager.h"

namespace exitrow {

void PackScreen::Show(bool back, bool immediate) {
  GameManager* game = GameManager::instance;
  // The list reads the cards as they come into view, so it is built once the screen is visible.
  ScreenBase::Show(back, immediate);
  if (game == nullptr) {
    eng::Log::Error("PackScreen: there is no GameManager to list the game modes of.");
    return;
  }
  if (list_ != nullptr) {
    list_->Refresh();
  } else {
    list_ = std::make_unique<eng::RecyclingList<GameModeInfor>>(game->GetAllGameMode(), packItemTemplate,
                                                                packListContainer, listScrollView, expandAnimDuration);
    list_->Build();
  }
  if (starAllModeText != nullptr) starAllModeText->text = game->TotalStarInAllMode();
}

}  // namespace exitrow
