// Undo, replay, pause and the clearing before a skipped level.
#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "engine/game_object.h"

namespace exitrow {

void PlayingManager::UndoGame() {
  // Undo stays shut while a hint runs or after a win: either would take the board off its course.
  if (hint_.isHint || IsWinGame()) return;
  CancelDrag();
  if (session_.Undo()) {
    LayOutBlocks();
    // An undo counts as a move.
    OnMove.Invoke();
  }
  if (session_.History().empty()) SetButtonInteractable(2, false);
}

void PlayingManager::ReplayGame(bool move) {
  // The reset starts the play over; the blocks follow it to the start.
  Reset(!move);
  ClearAllGrid();
  const Board& start = session_.Start();
  for (size_t i = 0; i < blockObjsInGame.size() && i < start.blocks.size(); ++i) {
    BlockObj* block = blockObjsInGame[i];
    const BoardBlock& placed = start.blocks[i];
    block->SetUp({static_cast<float>(placed.X()), static_cast<float>(placed.Y()), 0});
    block->gameObject()->SetActive(true);
  }
  HideHintHand();
  // A replay shuts the input as a new board does, and is seen the same way; a hint's replay leaves
  // the board open and in view.
  if (move) AppearBlockByBlock();
  OnReplay.Invoke();
}

void PlayingManager::OnEventPause(bool pause) { controls_.isPause = pause; }

void PlayingManager::NextLevel() {
  CancelDrag();
  for (BlockObj* block : blockObjsInGame) {
    block->VisibleBoxs(false);
    block->gameObject()->SetActive(false);
  }
  VisibleButton(false);
}

}  // namespace exitrow
