#include "core/block_obj.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/grid_container.h"
#include "core/playing_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween_layer.h"

namespace exitrow {
namespace {

void SetActive(eng::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// Closed-form step of a critically damped spring. j is taken from the incoming velocity, so it
// must be computed before velocity is overwritten; the returned position depends on it as well.
float DampAxis(float current, float target, float& velocity, float omega, float dt) {
  const float offset = current - target;
  const float j = velocity + omega * offset;
  const float decay = std::exp(-omega * dt);
  velocity = (velocity - omega * j * dt) * decay;
  return target + (offset + j * dt) * decay;
}

// "Grid_{row}_{column}" of every cell, made once: a box is renamed on every drop.
struct GridNames {
  std::string byCell[kBoardSize][kBoardSize];  // [y][x]
  GridNames() {
    for (int y = 0; y < kBoardSize; ++y) {
      for (int x = 0; x < kBoardSize; ++x) byCell[y][x] = fmt::format("Grid_{0}_{1}", y, x);
    }
  }
};
const GridNames kGridNames;

}  // namespace

eng::Vec3 SmoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime, float dt) {
  // A zero smoothing time would divide by zero; the shortest one still arrives within a frame.
  const float omega = 2.0f / std::max(0.0001f, smoothTime);
  return {DampAxis(current.x, target.x, velocity.x, omega, dt), DampAxis(current.y, target.y, velocity.y, omega, dt),
          DampAxis(current.z, target.z, velocity.z, omega, dt)};
}

int BlockObj::GetIntPositionX() const { return static_cast<int>(gameObject()->Position().x); }

int BlockObj::GetIntPositionY() const { return static_cast<int>(gameObject()->Position().y); }

void BlockObj::SetUp(eng::Vec3 position) {
  isUpdate = false;
  // A pooled block may come back while its last appearance still grows.
  FinishAppearance();
  originPosition = position;
  gameObject()->SetPosition(position);
  // Reads the object's position to find the cells, so it must follow SetPosition.
  UpdateBoxGrid();
  VisibleImageObj(true);
  VisibleHintObj(false);
  VisibleFade(false);
}

void BlockObj::UpdateBoxGrid() {
  PlayingManager* board = PlayingManager::instance;
  if (board == nullptr) return;
  const int a = GetIntPositionX();
  const int b = GetIntPositionY();
  for (size_t i = 0; i < boxs.size(); ++i) {
    eng::GameObject* box = boxs[i];
    const int step = static_cast<int>(i);
    const int x = horizontal ? a + step : a;
    const int y = horizontal ? b : b + step;
    // A block part-way off the board (sliding out after a win) only claims the cells it is on.
    if (!OnBoard(x, y)) continue;
    board->gridInGame[static_cast<size_t>(y)].grids[static_cast<size_t>(x)] = box;
    if (box == nullptr) continue;
    // The name fits the string's own buffer: assigning it allocates nothing.
    box->name = kGridNames.byCell[y][x];
  }
}

int BlockObj::PointCanMoveInLine(bool max) const {
  const PlayingManager* board = PlayingManager::instance;
  const CellMask taken = board != nullptr ? board->TakenCells() : 0;
  const Reach reach = ReachOf(BoardBlock::At(GetIntPositionX(), GetIntPositionY(), horizontal, blockRange), taken);
  return max ? reach.max : reach.min;
}

void BlockObj::VisibleImageObj(bool visible) {
  SetActive(boxsObj, visible);
  if (image != nullptr) SetActive(image->gameObject(), visible);
}

void BlockObj::Appear(float delay, float duration) {
  if (image == nullptr) return;
  FinishAppearance();
  eng::GameObject* picture = image->gameObject();
  const eng::Vec3 full = picture->LocalScale();
  picture->SetLocalScale({0, 0, full.z});
  appearance_ = GetEngine()
                    .GetTweens()
                    .Sequence(picture)
                    .AppendInterval(delay)
                    .AppendScale(full, duration)
                    .SetEase(eng::Ease::OutBack);
}

void BlockObj::FinishAppearance() {
  // The appearance is the only tween of the picture.
  appearance_.Kill(true);
  appearance_ = {};
}

void BlockObj::VisibleHintObj(bool visible) { SetActive(hintObj, visible); }

void BlockObj::VisibleFade(bool visible) {
  SetActive(fadeObj, visible);
  // This also turns the boxes back on when the fade is lifted, even if VisibleBoxs(false) had
  // hidden them; the last call wins.
  SetActive(boxsObj, !visible);
}

void BlockObj::VisibleBoxs(bool visible) { SetActive(boxsObj, visible); }

eng::Vec3 BlockObj::GetHintPosition(int move) const {
  eng::Vec3 at = gameObject()->Position();
  if (horizontal) {
    at.x += static_cast<float>(move);
  } else {
    at.y += static_cast<float>(move);
  }
  return at;
}

// Reaching winTarget does not end the slide; it runs each frame until isUpdate is cleared.
void BlockObj::Update() {
  if (!isUpdate) return;
  eng::GameObject* self = gameObject();
  self->SetPosition(SmoothDamp(self->Position(), winTarget, velocity, smoothSpeed, GetEngine().DeltaTime()));
}

}  // namespace exitrow
