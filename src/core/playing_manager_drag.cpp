// The drag step: picking, sliding within reach, releasing (snap or flick), the drop and the win.
#include <cmath>

#include "core/block_obj.h"
#include "core/level.h"
#include "core/playing_manager.h"
#include "engine/box_collider_2d.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pointer_router.h"
#include "progression/game_manager.h"
#include "support/sound_manager.h"

namespace exitrow {
namespace {

// Hit shapes of blocks lie on layer 0.
constexpr int kBlockLayerMask = eng::Physics2D::LayerMask(0);
// The clock counts whole microseconds; half of one absorbs the rounding of differences of seconds.
constexpr double kClockSlack = 0.5e-6;

void PlaySound(void (SoundManager::*sound)()) {
  if (SoundManager* sounds = SoundManager::instance) (sounds->*sound)();
}

BlockObj* BlockOf(eng::GameObject* object) { return object != nullptr ? object->GetComponent<BlockObj>() : nullptr; }

}  // namespace

void PlayingManager::SelectedAndDragBlock() {
  if (!isMoveBeginGame || isPause || isWinGame) return;
  eng::Engine& engine = GetEngine();
  const eng::Camera* camera = engine.MainCamera();
  if (camera == nullptr) return;
  const eng::Input& input = engine.GetInput();
  const eng::Vec3 world = camera->ScreenToWorldPoint(input.pointerPosition());
  const eng::Vec2 point{world.x, world.y};
  eng::BoxCollider2D* hit = engine.GetPhysics().OverlapPoint(point, kBlockLayerMask);

  // A second finger freezes the drag: what it does is not seen.
  if (input.touchCount() > 1) return;

  // A press the interface took (a button, an open popup) is not the board's.
  const eng::PointerRouter* router = eng::PointerRouter::Instance();
  const bool interfaceTookIt = router != nullptr && router->PressTaken();

  if (input.GetPrimaryDown() && !triggerAutoMoveBlock && !interfaceTookIt) {
    FirstSelectPoint = point;
    startDrag = engine.TimeAsDouble();
    startInput = {point.x, point.y, 0};
    if (selectedBlock != nullptr) return;
    eng::GameObject* box = hit != nullptr ? hit->gameObject() : nullptr;
    if (box != nullptr && box->CompareTag("Block") && box->Parent() != nullptr && box->Parent()->Parent() != nullptr) {
      eng::GameObject* picked = box->Parent()->Parent();
      if (BlockObj* block = BlockOf(picked)) {
        selectedBlock = picked;
        PlaySound(&SoundManager::TouchBlock);
        blockDrag = true;
        originPositionBlock = picked->Position();
        FirstBlockPoint = originPositionBlock.XY();
        blockMovePointMax = block->PointCanMoveInLine(true);
        blockMovePointMin = block->PointCanMoveInLine(false);
      }
    }
  }

  if (blockDrag && selectedBlock != nullptr && !triggerAutoMoveBlock) {
    BlockObj* block = BlockOf(selectedBlock);
    const eng::Vec3 at = selectedBlock->Position();
    const float min = static_cast<float>(blockMovePointMin);
    const float max = static_cast<float>(blockMovePointMax);
    if (block->horizontal) {
      const float n = FirstBlockPoint.x + (point.x - FirstSelectPoint.x);
      selectedPositionBlock = {n < min ? min : (n > max ? max : n), at.y, 0};
    } else {
      const float n = FirstBlockPoint.y + (point.y - FirstSelectPoint.y);
      selectedPositionBlock = {at.x, n < min ? min : (n > max ? max : n), 0};
    }
    selectedBlock->SetPosition(selectedPositionBlock);
    CheckWinGame(block);
  }

  if (input.GetPrimaryUp() && !triggerAutoMoveBlock) {
    if (selectedBlock == nullptr) return;
    const double held = engine.TimeAsDouble() - startDrag;
    if (held >= kFlickMin - kClockSlack && held <= kFlickMax + kClockSlack && !isHint) {
      // A flick throws the block on by the finger's whole travel, in the direction it was dragged.
      autoMoveBlock = true;
      triggerAutoMoveBlock = true;
      const float travel = eng::Distance(startInput, {point.x, point.y, 0});
      BlockObj* block = BlockOf(selectedBlock);
      float& along = block->horizontal ? selectedPositionBlock.x : selectedPositionBlock.y;
      const float from = block->horizontal ? originPositionBlock.x : originPositionBlock.y;
      int target = RoundHalfEven(along >= from ? along + travel : along - travel);
      if (target > blockMovePointMax) target = blockMovePointMax;
      if (target < blockMovePointMin) target = blockMovePointMin;
      along = static_cast<float>(target);
      engine.GetTweens().Move(selectedBlock, selectedPositionBlock, kFlickSeconds).OnComplete([this] {
        autoMoveBlock = false;
        triggerAutoMoveBlock = true;
      });
    } else {
      autoMoveBlock = false;
      triggerAutoMoveBlock = true;
    }
  }

  if (triggerAutoMoveBlock && !autoMoveBlock) {
    NewPositionSelectedBlock();
    triggerAutoMoveBlock = false;
  }
}

void PlayingManager::NewPositionSelectedBlock() {
  blockDrag = false;
  if (selectedBlock == nullptr) return;
  BlockObj* block = BlockOf(selectedBlock);
  const int tx = RoundHalfEven(selectedPositionBlock.x);
  const int ty = RoundHalfEven(selectedPositionBlock.y);

  if (tx != RoundHalfEven(originPositionBlock.x) || ty != RoundHalfEven(originPositionBlock.y)) {
    undoActions.push_back(UndoAction{selectedBlock, originPositionBlock});
    if (!isHint) SetButtonInteractable(2, true);
    if (GameManager* game = GameManager::instance) game->UpdateMove();
  }

  if (isHint && shadowBlock != nullptr) {
    if (tx != shadowBlock->GetIntPositionX() || ty != shadowBlock->GetIntPositionY()) {
      // Off the shadow: the block goes back to where its drag started and the step stays.
      PlaySound(&SoundManager::BlockPlace);
      selectedBlock->SetPosition(originPositionBlock);
      UpdateAllGrid();
      CheckWinGame(block);
      selectedBlock = nullptr;
      return;
    }
    // The next step is shown while the dropped block still stands where it was let go.
    ++countHint;
    const Level* level = CurrentLevel();
    if (level != nullptr && static_cast<size_t>(countHint) < level->hintContainer.hints.size()) {
      ShowHintGame(level->hintContainer.hints[static_cast<size_t>(countHint)].blockIndex, countHint);
    } else {
      FinishHintGame();
    }
  }

  PlaySound(&SoundManager::BlockPlace);
  selectedBlock->SetPosition({static_cast<float>(tx), static_cast<float>(ty), 0});
  UpdateAllGrid();
  CheckWinGame(block);
  selectedBlock = nullptr;
}

bool PlayingManager::CheckWinGame(BlockObj* block) {
  if (block == nullptr || !block->blockSpecial) return false;
  if (static_cast<int>(block->gameObject()->Position().x) < 2) return false;
  // The grid still shows the board as it was at the press, so the main block's own boxes may be
  // there; anything else in columns 4 and 5 of row 3 blocks the exit.
  if (!ExitFree(TakenCells(block))) return false;
  isWinGame = true;
  block->WinGame();
  if (arrowImage != nullptr) arrowImage->SetActive(false);
  Delay(kWinDelay, [this] { WinGame(); });
  selectedBlock = nullptr;
  return true;
}

void PlayingManager::WinGame() {
  PlaySound(&SoundManager::WinGameSound);
  for (BlockObj* block : blockObjsInGame) {
    block->VisibleBoxs(false);
    block->gameObject()->SetActive(false);
  }
  VisibleButton(false);
  if (GameManager* game = GameManager::instance) game->WinGame();
}

}  // namespace exitrow
