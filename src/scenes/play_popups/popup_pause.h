#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The pause popup ("pause"), opened by the game screen's pause button: the board takes no drags
// while it is open.
class PopupPause : public eng::PopupBase {
 public:
  void OnShowing(const eng::PopupParams& inData) override;
  void OnHiding(bool cancelled) override;
};

}  // namespace exitrow
