// Undo, replay, pause and the clearing before a skipped level.
#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "engine/game_object.h"

namespace exitrow {

void PlayingManager::UndoGame() {
  // Undo stays shut while a hint runs or after a win: either would take the board off its course.
  if (isHint || isWinGame) return;
  CancelDrag();
  if (!undoActions.empty()) {
    undoActions.back().Action();
    undoActions.pop_back();
    UpdateAllGrid();
    // An undo counts as a move.
    OnMove.Invoke();
  }
  if (undoActions.empty()) SetButtonInteractable(2, false);
}

void PlayingManager::ReplayGame(bool move) {
  Reset(!move);
  ClearAllGrid();
  for (size_t i = 0; i < blockObjsInGame.size() && i < listStartPosition.size(); ++i) {
    BlockObj* block = blockObjsInGame[i];
    block->SetUp(listStartPosition[i]);
    block->gameObject()->SetActive(true);
  }
  HideHintHand();
  // A replay shuts the input as a new board does, and is seen the same way; a hint's replay leaves
  // the board open and in view.
  if (move) AppearBlockByBlock();
  OnReplay.Invoke();
}

void PlayingManager::OnEventPause(bool pause) { isPause = pause; }

void PlayingManager::NextLevel() {
  CancelDrag();
  for (BlockObj* block : blockObjsInGame) {
    block->VisibleBoxs(false);
    block->gameObject()->SetActive(false);
  }
  VisibleButton(false);
}

}  // namespace exitrow
