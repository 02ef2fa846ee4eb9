// Hints: the stored solution played step by step with the player's own hands.
#include "base/log.h"
#include "core/block_obj.h"
#include "core/level.h"
#include "core/playing_manager.h"
#include "engine/game_object.h"

namespace exitrow {
namespace {

bool StepNamesABlock(const HintInfor& step, size_t blocks) {
  return step.blockIndex >= 0 && static_cast<size_t>(step.blockIndex) < blocks;
}

}  // namespace

bool PlayingManager::CanStartHint() const {
  return CurrentLevel() != nullptr && !blockObjsInGame.empty() && !IsWinGame();
}

void PlayingManager::HintGame() {
  // No board to show it on: being laid out, or cleared after a win. Nothing to say.
  if (!CanStartHint()) return;
  const Level* level = CurrentLevel();
  // A hint text with no steps, or one naming a block the board lacks, would index past the board.
  if (level->hintContainer.hints.empty() ||
      !StepNamesABlock(level->hintContainer.hints.front(), blockObjsInGame.size())) {
    eng::Log::Error("PlayingManager: the current level has no usable hint; the hint is not started.");
    return;
  }
  ReplayGame(false);
  UpdateAllGrid();
  const int first = level->hintContainer.hints.front().blockIndex;
  SetButtonInteractable(1, false);
  SetButtonInteractable(2, false);
  hint_.isHint = true;
  ShowHintGame(first, 0);
}

void PlayingManager::ShowHintGame(int position, int numberHint) {
  const Level* level = CurrentLevel();
  if (level == nullptr || numberHint < 0 || static_cast<size_t>(numberHint) >= level->hintContainer.hints.size() ||
      position < 0 || static_cast<size_t>(position) >= blockObjsInGame.size()) {
    eng::Log::Error("PlayingManager: hint step {0} names block {1}, which is not on the board; the hint ends.",
                    numberHint, position);
    FinishHintGame();
    return;
  }
  BlockObj* hinted = blockObjsInGame[static_cast<size_t>(position)];
  for (BlockObj* block : blockObjsInGame) block->VisibleFade(true);
  hinted->VisibleFade(false);

  BlockObj*& shadowBlock = hint_.shadowBlock;
  if (shadowBlock != nullptr) {
    // Back to its pool as an ordinary block.
    shadowBlock->gameObject()->SetActive(false);
    shadowBlock->VisibleImageObj(true);
    shadowBlock->VisibleHintObj(false);
  }
  // A shadow of the main block is an ordinary block of its shape.
  shadowBlock = GetBlockObj(hinted->horizontal, hinted->blockRange, false);
  if (shadowBlock == nullptr) {
    FinishHintGame();
    return;
  }
  eng::GameObject* shadow = shadowBlock->gameObject();
  shadow->name = "Block_Shadow_" + hinted->gameObject()->name;
  shadowBlock->VisibleHintObj(true);
  shadowBlock->VisibleFade(false);
  shadowBlock->VisibleImageObj(false);
  shadow->SetActive(true);
  shadow->SetPosition(hinted->GetHintPosition(level->hintContainer.hints[static_cast<size_t>(numberHint)].numberMove));

  if (eng::HintHand* hand = settings.hintHand) {
    hand->Deactivate();
    hand->Activate(hinted->gameObject()->Position(), shadow->Position());
  }
}

void PlayingManager::FinishHintGame() {
  for (BlockObj* block : blockObjsInGame) block->VisibleFade(false);
  hint_.isHint = false;
  VisibleButton(true);
  HideHintHand();
  // Stays referenced until the next reset forgets it.
  if (hint_.shadowBlock != nullptr) hint_.shadowBlock->gameObject()->SetActive(false);
}

}  // namespace exitrow
