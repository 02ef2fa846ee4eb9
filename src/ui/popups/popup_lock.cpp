/*
 * Fills in the lock popup's star total when the scene has wired a label for it.
 */
#include "ui/popups/popup_lock.h"

#include <string>

namespace exitrow {

void PopupLock::ShowStarHaveText(int numStar) {
  if (starHaveText != nullptr) starHaveText->text = std::to_string(numStar);
}

}  // namespace exitrow
