/*
 * Closes a popup through its manager when the manager's entry for its id is this very object;
 * otherwise Hide runs the closing steps itself.
 */
#include "engine/popup_base.h"

#include "engine/game_object.h"
#include "engine/popup_manager.h"

namespace eng {

void PopupBase::Hide(bool cancelled) {
  if (PopupManager* manager = PopupManager::Instance(); manager != nullptr && manager->Get(id) == this) {
    manager->Hide(this, cancelled);
    return;
  }
  if (!showing_) return;
  showing_ = false;
  OnHiding(cancelled);
  gameObject()->SetActive(false);
  PopupClosed closed = std::move(onClosed_);
  onClosed_ = nullptr;
  if (closed) closed(cancelled);
}

}  // namespace eng
