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
  // Each star grows past its size to kStarOvershoot, then settles back to it: long enough to see.
  static constexpr float kStarGrowSeconds = 0.22f;
  static constexpr float kStarSettleSeconds = 0.2f;
  static constexpr float kStarAppearSeconds = kStarGrowSeconds + kStarSettleSeconds;
  static constexpr float kStarOvershoot = 1.35f;
  // A three-star win: once the last star has settled, the celebration bursts out and fades.
  static constexpr float kCelebrationGrowSeconds = 0.3f;
  static constexpr float kCelebrationFadeSeconds = 0.3f;
  static constexpr float kCelebrationScale = 1.0f;

  // --- Scene settings.
  eng::Text* moveText = nullptr;
  eng::Text* bestMoveText = nullptr;
  // The three star objects in display order; each appears by growing from scale 0.
  std::vector<eng::GameObject*> stars;
  eng::Button* claimButton = nullptr;
  eng::Text* claimButtonText = nullptr;
  // Shown only for three stars, from scale 0, after the stars: hidden at scale 0 when it is done.
  eng::GameObject* celebration = nullptr;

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
  void Celebrate();
};

}  // namespace exitrow
