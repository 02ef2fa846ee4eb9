/*
 * Shows the result of a won board, reveals its stars over time and handles the claim and next
 * buttons. Each showing first hides the stars and stops running coroutines, then fills the labels
 * and starts ShowStar, which paces the reveal while tweens do the scaling. The rating is kept in
 * myStars, because the claim needs it long after the showing. Boards outside the packs share this
 * path, but their claim is disabled.
 */
#include "scenes/play_popups/popup_win.h"

#include <fmt/format.h>

#include <any>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "engine/engine.h"
#include "engine/screen_manager.h"
#include "engine/tween_layer.h"
#include "progression/game_manager.h"
#include "support/sound_manager.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

constexpr const char* kClaim = "CLAIM STARS";
constexpr const char* kClaimed = "you collected the stars";
constexpr const char* kNoClaim = "no stars outside the packs";

bool FreeBoard() { return GameManager::instance != nullptr && GameManager::instance->PlayingFreeBoard(); }

void SetText(eng::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

}  // namespace

void PopupWin::OnShowing(const eng::PopupParams& inData) {
  HideAllStar();
  // A ShowStar still waiting from the last showing would otherwise switch on stars over the new
  // result.
  StopAllCoroutines();
  const int* values[3] = {};
  // The pointer form of any_cast gives null for another type instead of throwing, so the check
  // below catches wrong types as well as a wrong count.
  for (size_t i = 0; i < 3 && i < inData.size(); ++i) values[i] = std::any_cast<int>(&inData[i]);
  if (inData.size() != 3 || values[0] == nullptr || values[1] == nullptr || values[2] == nullptr) {
    eng::Log::Error("PopupWin: expected three integers (stars, moves, best moves), got {} values.", inData.size());
    myStars = 0;
    return;
  }
  myStars = *values[0];
  StartCoroutine(ShowStar(myStars));
  SetText(moveText, fmt::format("move:{0}", *values[1]));
  SetText(bestMoveText, fmt::format("best:{0}", *values[2]));
  // An earlier claim or free board leaves the button disabled with another caption, so both are
  // set again.
  SetText(claimButtonText, kClaim);
  if (claimButton != nullptr) claimButton->interactable = true;
  // A board outside the packs is rated against its optimum, but its stars are no currency.
  if (FreeBoard()) {
    SetText(bestMoveText, fmt::format("optimum:{0}", GameManager::instance->SolutionLength()));
    SetText(claimButtonText, kNoClaim);
    if (claimButton != nullptr) claimButton->interactable = false;
  }
}

void PopupWin::HideAllStar() {
  if (celebration != nullptr) {
    // The tween is killed before the scale is reset, or it would go on writing its own scale.
    GetEngine().GetTweens().Kill(celebration);
    celebration->SetActive(false);
    celebration->SetLocalScale(eng::Vec3::One(0));
  }
  for (eng::GameObject* star : stars) {
    if (star == nullptr) continue;
    GetEngine().GetTweens().Kill(star);
    star->SetActive(false);
    star->SetLocalScale(eng::Vec3::One(0));
  }
}

eng::Coroutine PopupWin::ShowStar(int star) {
  for (int i = 0; i < star; ++i) {
    co_await eng::WaitForSeconds(kStarInterval);
    // A rating above the number of star objects still plays its sounds but shows no extra star.
    if (static_cast<size_t>(i) < stars.size()) Appear(stars[static_cast<size_t>(i)]);
    // The delay grows with the index: stars at about 0.35, 0.70 and 1.05 seconds get their sounds
    // at 0.60, 1.20 and 1.80.
    Delay(static_cast<float>(i + 1) * kSoundStep, [] {
      if (SoundManager::instance != nullptr) SoundManager::instance->StarCompletedSound();
    });
  }
  if (star >= 3 && celebration != nullptr) {
    // Waits 0.22 + 0.2 = 0.42 seconds, the time Appear needs to finish the last star.
    co_await eng::WaitForSeconds(kStarAppearSeconds);
    Celebrate();
  }
}

void PopupWin::Celebrate() {
  celebration->SetActive(true);
  eng::GameObject* burst = celebration;
  GetEngine()
      .GetTweens()
      .Sequence(burst)
      .AppendScale(eng::Vec3::One(kCelebrationScale), kCelebrationGrowSeconds)
      .AppendScale(eng::Vec3::One(0), kCelebrationFadeSeconds)
      .SetEase(eng::Ease::OutQuad)
      .OnComplete([burst] { burst->SetActive(false); });
}

// Relies on the scale of 0 left by HideAllStar; the star grows to 1.35 and then settles at 1.
void PopupWin::Appear(eng::GameObject* star) {
  if (star == nullptr) return;
  star->SetActive(true);
  GetEngine()
      .GetTweens()
      .Sequence(star)
      .AppendScale(eng::Vec3::One(kStarOvershoot), kStarGrowSeconds)
      .AppendScale(eng::Vec3::One(1), kStarSettleSeconds)
      .SetEase(eng::Ease::OutQuad);
}

void PopupWin::ClaimStars() {
  if (FreeBoard()) return;
  if (MainManager::instance == nullptr) {
    eng::Log::Warning("PopupWin: there is no MainManager to play the video; the stars are not claimed.");
    return;
  }
  // Disabled before the video starts, so a second press cannot claim the same stars again.
  if (claimButton != nullptr) claimButton->interactable = false;
  // The popup may be gone when the video reports, so the callback holds a ref and stops if it
  // yields null.
  const eng::Ref<PopupWin> self(this);
  // The stars are claimed whatever the video reports: the player asked for them.
  MainManager::instance->ShowRewardedVideo([self](bool /*completed*/) {
    PopupWin* popup = self.Get();
    if (popup == nullptr) return;
    eng::Log::Info("stars : " + std::to_string(popup->myStars));
    if (GameManager::instance != nullptr) GameManager::instance->StarClaimed(popup->myStars);
    Account().AddCurrency("DM", popup->myStars);
    if (popup->claimButton != nullptr) popup->claimButton->interactable = false;
    SetText(popup->claimButtonText, kClaimed);
  });
}

void PopupWin::OnNext() {
  Hide(false);
  eng::ScreenManager* screens = eng::ScreenManager::Instance();
  if (screens == nullptr) return;
  // A free board goes back to the screen it names; one that names none, like a pack board, leads
  // to the level list.
  if (FreeBoard() && !GameManager::instance->CurrentFreeBoard().returnScreen.empty()) {
    screens->Show(GameManager::instance->CurrentFreeBoard().returnScreen);
  } else {
    screens->Show(screen_ids::kLevels);
  }
}

}  // namespace exitrow
