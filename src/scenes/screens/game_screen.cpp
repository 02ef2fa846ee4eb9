/*
 * Runs the board while a level is played and handles the two skips. Show sets up the skip buttons,
 * starts a delayed board layout through PlayingManager and hides the banner; Hide brings the
 * banner back, clears the board and closes popups. In between, Update keeps the buttons in step
 * with the skip balance and with a win in progress. Both skip handlers go through SkipToNextLevel,
 * which moves the progress counters, and ask PlayingManager for the next level.
 */
#include "scenes/screens/game_screen.h"

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/playing_manager.h"
#include "engine/button.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

eng::Button* ButtonOf(eng::GameObject* object) {
  return object != nullptr ? object->GetComponent<eng::Button>() : nullptr;
}

void MakeInteractable(eng::GameObject* object) {
  if (eng::Button* button = ButtonOf(object)) button->interactable = true;
}

// Looks the entry up with find, so an account without "SL" counts as 0 and the lookup adds no
// entry.
int SkipsLeft() {
  const auto& balances = Account().CurrencyData;
  const auto skips = balances.find("SL");
  return skips != balances.end() ? skips->second : 0;
}

void ShowLevels() {
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kLevels);
}

}  // namespace

void GameScreen::Awake() {
  RegisterOperation("EnableButtons", [this] { EnableButtons(); });
}

void GameScreen::Update() {
  ShowSkipBalance();
  const bool open = CanGoBack();
  for (eng::Button* button : {backButton, pauseButton}) {
    if (button != nullptr) button->interactable = open;
  }
}

void GameScreen::Show(bool back, bool immediate) {
  // A board outside the packs has no next level to skip to.
  const bool free = GameManager::instance != nullptr && GameManager::instance->PlayingFreeBoard();
  for (eng::GameObject* skip : {skipButton, skipVideo}) {
    if (skip != nullptr) skip->SetActive(!free);
  }
  SetUpBoard();
  ScreenBase::Show(back, immediate);
  if (MainManager::instance != nullptr) MainManager::instance->HideBanner();
}

void GameScreen::Hide(bool back, bool immediate) {
  if (MainManager::instance != nullptr) MainManager::instance->ShowBanner();
  VisibleBoardBG(false);
  if (PlayingManager::instance != nullptr) PlayingManager::instance->HideAllBlock();
  if (eng::PopupManager* popups = eng::PopupManager::Instance()) popups->HideAll();
  ScreenBase::Hide(back, immediate);
}

void GameScreen::SetUpBoard() {
  EnableButtons();
  // The board appears kBoardDelay after the call, not at once. LevelListItem::OnEventClicked
  // relies on this gap: it sets CurrentLevel only after it has asked for this screen.
  Delay(kBoardDelay, [this] {
    VisibleBoardBG(true);
    if (PlayingManager::instance != nullptr) PlayingManager::instance->PlayGame(kLayOutDelay);
  });
}

void GameScreen::EnableButtons() {
  MakeInteractable(skipVideo);
  MakeInteractable(skipButton);
}

void GameScreen::SetButtons() { Invoke("EnableButtons", 0.1f); }

void GameScreen::VisibleBoardBG(bool visible) {
  if (playingObj != nullptr) playingObj->SetActive(visible);
}

bool GameScreen::CanGoBack() const {
  return PlayingManager::instance == nullptr || !PlayingManager::instance->WinUnderWay();
}

void GameScreen::OnPauseButtonClicked() {
  if (!CanGoBack()) return;
  Popups::ShowPause();
}

void GameScreen::SkipToNextLevel() {
  GameManager* game = GameManager::instance;
  if (game != nullptr && game->PlayingFreeBoard()) return;
  // "LV" rises even without a GameManager; only the mode's own counter needs one.
  Account().AddCurrency("LV", 1);
  if (game == nullptr) return;
  if (game->CurrentGameMode != nullptr) ++game->CurrentGameMode->currentLevel;
  game->SelectedGameMode(0);
}

void GameScreen::ShowSkipBalance() {
  eng::Button* skip = ButtonOf(skipButton);
  if (skip == nullptr) return;
  const bool funded = SkipsLeft() >= 1;
  if (!funded) {
    skip->interactable = false;
  } else if (shutForBalance_) {
    const eng::Button* video = ButtonOf(skipVideo);
    skip->interactable = video == nullptr || video->interactable;
  }
  // Remembers that the balance shut the button. With 0 skips it closes and the flag is set; when
  // the balance becomes 1, the next call copies the video button's state and clears the flag.
  // Later calls leave the button alone, so a shut made for another reason is not undone.
  shutForBalance_ = !funded;
  if (skipButtonText != nullptr) skipButtonText->text = funded ? kSkipLabel : kNoSkipLabel;
}

void GameScreen::OnSkipButtonClicked() {
  // The button's state is only as fresh as the last Update, so the balance is checked again before
  // a skip is spent.
  if (SkipsLeft() < 1) return;
  if (GameManager::instance != nullptr && GameManager::instance->PlayingFreeBoard()) return;
  SkipToNextLevel();
  ShowLevels();
  Account().SubCurrency("SL", 1);
  if (PlayingManager::instance != nullptr) PlayingManager::instance->NextLevel();
}

void GameScreen::OnSkipByVideoButtonClicked() {
  if (MainManager::instance == nullptr) {
    eng::Log::Warning("GameScreen: there is no MainManager to play the video.");
    return;
  }
  // The video's callback may come after the screen is gone, so it holds a Ref and tests it instead
  // of capturing this.
  const eng::Ref<GameScreen> self(this);
  MainManager::instance->ShowRewardedVideo([self](bool completed) {
    if (!completed || self.Get() == nullptr) return;
    self->SkipToNextLevel();
    if (PlayingManager::instance != nullptr) PlayingManager::instance->NextLevel();
    ShowLevels();
  });
}

}  // namespace exitrow
