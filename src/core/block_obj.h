#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/tween.h"
#include "engine/vec3.h"

namespace exitrow {

// One block on the board. Its object's position is the block's origin cell (the leftmost cell of a
// block along x, the lowest of one along y). The template builds the tree:
//   block (BlockObj) ─ image, fadeObj, hintObj, boxsObj ─ boxs[0 … blockRange−1]
// Each box carries a hit shape on layer 0 and the tag "Block", so a box's parent's parent is its block.
// Blocks are pooled and reused from board to board: every operation copes with a block that served
// elsewhere before.
class BlockObj : public eng::Component {
 public:
  // --- Template settings.
  eng::Image* image = nullptr;
  int blockRange = 1;
  bool horizontal = false;
  bool blockSpecial = false;
  eng::GameObject* fadeObj = nullptr;
  eng::GameObject* hintObj = nullptr;
  eng::GameObject* boxsObj = nullptr;
  // From the origin cell outward along the block's axis; as many as blockRange.
  std::vector<eng::GameObject*> boxs;
  // Where the main block slides to when the level is won: beyond the right-hand edge of row 3.
  eng::Vec3 winTarget{8, 3, 0};
  // Smoothing state of the slide-out. Never reset, so a later slide-out starts from what the last
  // one left.
  eng::Vec3 velocity;
  float smoothSpeed = 0.75f;
  bool isUpdate = false;
  eng::Vec3 originPosition;

  // Truncated toward zero.
  int GetIntPositionX() const;
  int GetIntPositionY() const;
  int GetBlockRange() const { return blockRange; }
  bool GetHorizontal() const { return horizontal; }
  bool GetBlockSpecial() const { return blockSpecial; }

  // Places the block at a cell, writes its boxes into the grid, and shows it plain: picture and
  // boxes on, no dimming, no hint marker. Stops a slide-out.
  void SetUp(eng::Vec3 position);
  // Writes the boxes into the play controller's occupancy grid at the cells they cover now, and names
  // them "Grid_{row}_{column}". Cells covered before are not cleared here.
  void UpdateBoxGrid();
  // The lowest (max false) or highest (max true) origin coordinate along the axis that the block can
  // reach from where it stands, reading the grid as it is (the board's rules' reach).
  int PointCanMoveInLine(bool max) const;

  // Grows the picture from nothing to its full size over `duration` seconds, starting `delay`
  // seconds from now. An appearance still running is finished first.
  void Appear(float delay, float duration);
  // Ends a running appearance at full size.
  void FinishAppearance();

  void VisibleImageObj(bool visible);
  void VisibleHintObj(bool visible);
  // A dimmed block has no active boxes, so it cannot be picked.
  void VisibleFade(bool visible);
  void VisibleBoxs(bool visible);
  // The current position moved `move` cells along the block's axis.
  eng::Vec3 GetHintPosition(int move) const;

  // Starts and stops the slide-out toward winTarget.
  void WinGame() { isUpdate = true; }
  void DeActiveMoveEffect() { isUpdate = false; }

  void Update() override;

 private:
  eng::Tween appearance_;  // the picture's growing in, while it runs
};

// One step of critically damped smoothing of `current` toward `target` over `dt` seconds, with the
// smoothing time `smoothTime` (roughly the time to arrive) and the velocity carried in `velocity`. The
// exact solution of the damped spring, so any split of the same time gives the same path.
eng::Vec3 SmoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime, float dt);

}  // namespace exitrow
