/*
 * Copies the popup's numbers into the labels every frame, so it must sit on the same object as
 * PopupWin.
 */
#include "scenes/win_popup_labels.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "ui/popups/popup_win.h"

namespace exitrow {

void WinPopupLabels::Update() {
  const auto* popup = gameObject()->GetComponent<PopupWin>();
  if (popup == nullptr) return;
  // A count of 5 shows as 3 and -1 as 0; 2 gives two filled stars and a hollow one.
  const int stars = std::clamp(popup->star, 0, 3);
  if (starsText != nullptr) {
    std::string text;
    for (int i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "\u2606";
    starsText->text = text;
  }
  if (movesText != nullptr) movesText->text = fmt::format("Moves {0}    Best {1}", popup->move, popup->bestMove);
}

}  // namespace exitrow
