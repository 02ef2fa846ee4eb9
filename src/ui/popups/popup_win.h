#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The popup shown when a level is won, with the star rating, the moves and the best moves. For now
// it only keeps what it was shown with; the stars, the claim and the next button come with the
// win screen's own work.
class PopupWin : public eng::PopupBase {
 public:
  int star = 0;
  int move = 0;
  int bestMove = 0;

  // Parameters: three integers, star rating, moves, best moves. A list of another shape is logged
  // and shows zeros.
  void OnShowing(const eng::PopupParams& inData) override;
};

}  // namespace exitrow
