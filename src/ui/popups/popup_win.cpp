/*
 * Takes in the three values a win is shown with, all of them or none.
 */
#include "ui/popups/popup_win.h"

#include <any>

#include "engine/log.h"

namespace exitrow {

void PopupWin::OnShowing(const eng::PopupParams& inData) {
  star = move = bestMove = 0;
  const int* values[3] = {};
  // The pointer form of any_cast gives null for a value of another type instead of throwing.
  for (size_t i = 0; i < 3 && i < inData.size(); ++i) values[i] = std::any_cast<int>(&inData[i]);
  if (inData.size() != 3 || values[0] == nullptr || values[1] == nullptr || values[2] == nullptr) {
    eng::Log::Error("PopupWin: expected three integers (stars, moves, best moves), got {} values.", inData.size());
    return;
  }
  star = *values[0];
  move = *values[1];
  bestMove = *values[2];
}

}  // namespace exitrow
