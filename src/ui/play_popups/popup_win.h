#pragma once

#include <vector>

#include "engine/button.h"
#include "engine/coroutine.h"
#include "engine/game_object.h"
#include "engine/popup_base.h"
#include "engine/text.h"

namespace exitrow {

// The win popup ("win"): the attempt's stars pop in one after another, each followed by a sound,
// over the moves and the best moves. Claiming the stars plays a rewarded video and then records
// them and credits them to "DM"; the next button goes back to the level list.
class PopupWin : public eng::PopupBase {
 public:
  static constexpr float kStarInterval = 0.35f;
  static constexpr float kSoundStep = 0.25f;
  static constexpr float kStarAppearSeconds = 0.25f;

  // --- Scene settings.
  eng::Text* moveText = nullptr;
  eng::Text* bestMoveText = nullptr;
  // The three star objects in display order; each appears by growing from scale 0.
  std::vector<eng::GameObject*> stars;
  eng::Button* claimButton = nullptr;
  eng::Text* claimButtonText = nullptr;

  int myStars = 0;

  // Parameters (Popups::ShowWin): three integers, star rating, moves, best moves. A list of another
  // shape is logged and shows no stars.
  void OnShowing(const eng::PopupParams& inData) override;
  void ClaimStars();
  void OnNext();
  void HideAllStar();
  eng::Coroutine ShowStar(int star);

 private:
  void Appear(eng::GameObject* star);
};

}  // namespace exitrow
