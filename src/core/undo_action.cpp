/*
 * Writes the recorded start position back to the block, if there is one.
 */
#include "core/undo_action.h"

#include "engine/game_object.h"

namespace exitrow {

void UndoAction::Action() const {
  if (block != nullptr) block->SetPosition(prevPosition);
}

}  // namespace exitrow
