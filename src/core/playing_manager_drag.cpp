// The drag step: picking, sliding within reach, releasing (snap or flick), the drop and the win.
#include <cmath>

#include "base/log.h"

#include "core/block_obj.h"
#include "core/level.h"
#include "core/playing_manager.h"
#include "engine/box_collider_2d.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pointer_router.h"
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
  if (!controls_.isMoveBeginGame || controls_.isPause || IsWinGame()) return;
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

  DragState& drag = controls_.drag;
  // While a flick's animation runs, presses, drags and releases are ignored.
  const bool press = input.GetPrimaryDown() && !drag.triggerAutoMoveBlock && !interfaceTookIt;
  if (press && !PickBlock(point, hit, engine.TimeAsDouble())) return;
  // Also in the frame of the press.
  if (drag.blockDrag && drag.selectedBlock != nullptr && !drag.triggerAutoMoveBlock) SlideBlock(point);
  if (input.GetPrimaryUp() && !drag.triggerAutoMoveBlock) {
    if (drag.selectedBlock == nullptr) return;
    ReleaseBlock(point, engine.TimeAsDouble());
  }
  // A slow release drops in its own frame; a flick in the first frame after its animation.
  if (drag.triggerAutoMoveBlock && !drag.autoMoveBlock) {
    NewPositionSelectedBlock();
    drag.triggerAutoMoveBlock = false;
  }
}

bool PlayingManager::PickBlock(eng::Vec2 point, eng::BoxCollider2D* hit, double now) {
  DragState& drag = controls_.drag;
  drag.FirstSelectPoint = point;
  drag.startDrag = now;
  drag.startInput = {point.x, point.y, 0};
  if (drag.selectedBlock != nullptr) return false;
  eng::GameObject* box = hit != nullptr ? hit->gameObject() : nullptr;
  if (box == nullptr || !box->CompareTag("Block") || box->Parent() == nullptr) return true;
  eng::GameObject* picked = box->Parent()->Parent();
  BlockObj* block = BlockOf(picked);
  if (block == nullptr) return true;
  drag.selectedBlock = picked;
  PlaySound(&SoundManager::TouchBlock);
  drag.blockDrag = true;
  drag.moveCounted = false;
  drag.originPositionBlock = picked->Position();
  drag.FirstBlockPoint = drag.originPositionBlock.XY();
  drag.blockMovePointMax = block->PointCanMoveInLine(true);
  drag.blockMovePointMin = block->PointCanMoveInLine(false);
  return true;
}

void PlayingManager::SlideBlock(eng::Vec2 point) {
  DragState& drag = controls_.drag;
  BlockObj* block = BlockOf(drag.selectedBlock);
  const eng::Vec3 at = drag.selectedBlock->Position();
  const float min = static_cast<float>(drag.blockMovePointMin);
  const float max = static_cast<float>(drag.blockMovePointMax);
  if (block->horizontal) {
    const float n = drag.FirstBlockPoint.x + (point.x - drag.FirstSelectPoint.x);
    drag.selectedPositionBlock = {n < min ? min : (n > max ? max : n), at.y, 0};
  } else {
    const float n = drag.FirstBlockPoint.y + (point.y - drag.FirstSelectPoint.y);
    drag.selectedPositionBlock = {at.x, n < min ? min : (n > max ? max : n), 0};
  }
  drag.selectedBlock->SetPosition(drag.selectedPositionBlock);
  CheckWinGame(block);
}

void PlayingManager::ReleaseBlock(eng::Vec2 point, double now) {
  DragState& drag = controls_.drag;
  const double held = now - drag.startDrag;
  drag.triggerAutoMoveBlock = true;
  if (held < kFlickMin - kClockSlack || held > kFlickMax + kClockSlack || hint_.isHint) {
    drag.autoMoveBlock = false;
    return;
  }
  // A flick throws the block on by the finger's whole travel, in the direction it was dragged.
  drag.autoMoveBlock = true;
  const float travel = eng::Distance(drag.startInput, {point.x, point.y, 0});
  const BlockObj* block = BlockOf(drag.selectedBlock);
  float& along = block->horizontal ? drag.selectedPositionBlock.x : drag.selectedPositionBlock.y;
  const float from = block->horizontal ? drag.originPositionBlock.x : drag.originPositionBlock.y;
  int target = RoundHalfEven(along >= from ? along + travel : along - travel);
  if (target > drag.blockMovePointMax) target = drag.blockMovePointMax;
  if (target < drag.blockMovePointMin) target = drag.blockMovePointMin;
  along = static_cast<float>(target);
  GetEngine().GetTweens().Move(drag.selectedBlock, drag.selectedPositionBlock, kFlickSeconds).OnComplete([this] {
    controls_.drag.autoMoveBlock = false;
    controls_.drag.triggerAutoMoveBlock = true;
  });
}

void PlayingManager::CountMove() {
  controls_.drag.moveCounted = true;
  OnMove.Invoke();
}

void PlayingManager::NewPositionSelectedBlock() {
  DragState& drag = controls_.drag;
  drag.blockDrag = false;
  if (drag.selectedBlock == nullptr) return;
  eng::GameObject* selected = drag.selectedBlock;
  BlockObj* block = BlockOf(selected);
  const int index = IndexOf(selected);
  const int tx = RoundHalfEven(drag.selectedPositionBlock.x);
  const int ty = RoundHalfEven(drag.selectedPositionBlock.y);
  const int ox = RoundHalfEven(drag.originPositionBlock.x);
  const int oy = RoundHalfEven(drag.originPositionBlock.y);

  if (tx != ox || ty != oy) {
    // The drag stayed within the reach taken at the press, so the rules take the step.
    const int cells = block->horizontal ? tx - ox : ty - oy;
    if (index < 0 || !session_.Apply({index, cells})) {
      eng::Log::Error("PlayingManager: the drop of {0} by {1} cells is not a move on the board.", selected->name,
                      cells);
    }
    if (!hint_.isHint) SetButtonInteractable(2, true);
    CountMove();
  }

  if (hint_.isHint && hint_.shadowBlock != nullptr) {
    if (tx != hint_.shadowBlock->GetIntPositionX() || ty != hint_.shadowBlock->GetIntPositionY()) {
      // Off the shadow: the block goes back to where its drag started and the step stays.
      PlaySound(&SoundManager::BlockPlace);
      if (tx != ox || ty != oy) session_.SendBack();
      LayOutBlocks();
      CheckWinGame(block);
      drag.selectedBlock = nullptr;
      return;
    }
    // The next step is shown while the dropped block still stands where it was let go.
    ++hint_.countHint;
    const Level* level = CurrentLevel();
    const auto step = static_cast<size_t>(hint_.countHint);
    if (level != nullptr && step < level->hintContainer.hints.size()) {
      ShowHintGame(level->hintContainer.hints[step].blockIndex, hint_.countHint);
    } else {
      FinishHintGame();
    }
  }

  PlaySound(&SoundManager::BlockPlace);
  LayOutBlocks();
  CheckWinGame(block);
  drag.selectedBlock = nullptr;
}

bool PlayingManager::CheckWinGame(BlockObj* block) {
  if (block == nullptr || !block->blockSpecial) return false;
  if (static_cast<int>(block->gameObject()->Position().x) < 2) return false;
  // The play still has the board as it was at the press (or as the drop left it); anything but the
  // main block in columns 4 and 5 of row 3 blocks the exit.
  if (!session_.ExitOpen()) return false;
  // The drag that takes the main block out is a move like any other, though it leaves nothing to
  // undo; a drop that won has counted it already.
  const bool counted = !controls_.drag.moveCounted;
  if (!session_.Leave(counted)) return false;
  if (counted) CountMove();
  // Saved in this frame: the player has seen the block leave, whatever happens during the slide-out.
  OnWinFound.Invoke();
  // Nothing may reset the board under the win: the buttons stay shut until the next level starts.
  VisibleButton(false);
  block->WinGame();
  if (settings.arrowImage != nullptr) settings.arrowImage->SetActive(false);
  controls_.winStep = Delay(kWinDelay, [this] {
    controls_.winStep = 0;
    WinGame();
  });
  controls_.drag.selectedBlock = nullptr;
  return true;
}

void PlayingManager::WinGame() {
  PlaySound(&SoundManager::WinGameSound);
  for (BlockObj* block : blockObjsInGame) {
    block->VisibleBoxs(false);
    block->gameObject()->SetActive(false);
  }
  VisibleButton(false);
  OnWin.Invoke();
}

}  // namespace exitrow
