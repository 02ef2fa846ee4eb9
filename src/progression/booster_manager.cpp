#include "progression/booster_manager.h"

#include <string>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/playing_manager.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"

namespace exitrow {
namespace {

// A balance the table may not hold yet (before the first answer): 0, quietly.
int Balance(const char* code) {
  const auto& balances = Account().CurrencyData;
  const auto found = balances.find(code);
  return found != balances.end() ? found->second : 0;
}

}  // namespace

void BoosterManager::Awake() {
  instance = this;
  hintNumber = Balance("HT");
}

// The count shows from the start, not only after the first balance change.
void BoosterManager::Start() { ShowHintNumber(); }

BoosterManager::~BoosterManager() {
  if (instance == this) instance = nullptr;
}

void BoosterManager::OnEventHint() {
  // Pressed while the board is being laid out or after the win: nothing to show, nothing spent.
  if (PlayingManager::instance == nullptr || !PlayingManager::instance->CanStartHint()) return;
  // A board outside the packs spends no currency: its hints are free.
  if (GameManager::instance != nullptr && GameManager::instance->PlayingFreeBoard()) {
    PlayingManager::instance->HintGame();
    return;
  }
  if (Balance("HU") >= kHintUseLimit) return;
  if (hintNumber <= 0) {
    Popups::ShowHint();
    return;
  }
  --hintNumber;
  Account().SubCurrency("HT", 1);
  Account().AddCurrency("HU", 1);
  if (PlayingManager::instance != nullptr) PlayingManager::instance->HintGame();
}

void BoosterManager::OnEventUndo() {
  if (PlayingManager::instance != nullptr) PlayingManager::instance->UndoGame();
}

void BoosterManager::OnEventReplay() {
  if (PlayingManager::instance != nullptr) PlayingManager::instance->ReplayGame(true);
}

void BoosterManager::ShowRewardedVideoAd() {
  eng::Log::Info("Video Started");
  if (MainManager::instance == nullptr) {
    eng::Log::Warning("BoosterManager: there is no MainManager to play the video.");
    return;
  }
  const eng::Ref<BoosterManager> self(this);
  MainManager::instance->ShowRewardedVideo([self](bool completed) {
    if (BoosterManager* booster = self.Get()) booster->RewardGranted(completed);
  });
}

void BoosterManager::RewardGranted(bool completed) {
  eng::Log::Info("Video Completed");
  if (!completed) return;
  Account().AddCurrency("HT", 1);
  UpdateHintText();
}

void BoosterManager::UpdateHintText() {
  hintNumber = Balance("HT");
  ShowHintNumber();
}

void BoosterManager::ShowHintNumber() {
  if (hintText != nullptr) hintText->text = std::to_string(hintNumber);
}

}  // namespace exitrow
