/*
 * Tells the playing manager to pause on showing and to resume on hiding, cancelled or not.
 */
#include "scenes/play_popups/popup_pause.h"

#include "core/playing_manager.h"

namespace exitrow {

void PopupPause::OnShowing(const eng::PopupParams& /*inData*/) {
  if (PlayingManager::instance != nullptr) PlayingManager::instance->OnEventPause(true);
}

void PopupPause::OnHiding(bool /*cancelled*/) {
  if (PlayingManager::instance != nullptr) PlayingManager::instance->OnEventPause(false);
}

}  // namespace exitrow
