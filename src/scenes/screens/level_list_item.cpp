/*
 * Presents one level as a cell and starts it when tapped. Setup works in two stages: number, lock
 * state and stars at once, the miniature board kBoardDelay later, so several quick reassignments
 * build only the last board. SetUpBoard takes its pieces from GetBlockObj, which treats an
 * inactive pooled piece as free; hiding the old pieces is therefore what gives them back. The
 * locked flag left by SetUpLevel decides whether OnEventClicked reacts at all.
 */
#include "scenes/screens/level_list_item.h"

#include <algorithm>
#include <string>

#include "backend/main_manager.h"
#include "core/level.h"
#include "core/rules/block_infor.h"
#include "engine/engine.h"
#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

void SetShown(eng::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void LevelListItem::Setup(Level* level) {
  // Must come before the clear: VisibleBlocks walks this list, and pieces left active would not be
  // reused by the pools.
  VisibleBlocks(false);
  blockObjsInLevel.clear();
  // A level given before the last one's miniature was built replaces it.
  CancelDelay(boardTimer_);
  boardTimer_ = 0;
  dataObject = level;
  if (level == nullptr) return;
  if (levelText != nullptr) levelText->text = std::to_string(level->levelShowStage);
  level->LoadHint();
  level->LoadBlock();
  SetUpLevel(*level);
  boardTimer_ = Delay(kBoardDelay, [this] {
    boardTimer_ = 0;
    if (dataObject != nullptr) SetUpBoard(dataObject->levelData);
  });
}

void LevelListItem::SetUpLevel(const Level& level) {
  // With c = 4, stage 3 is completed, stage 4 is current and stage 5 is locked. Without a
  // GameManager c is 0.
  const int c = GameManager::instance != nullptr ? GameManager::instance->GetLevelCompleteMode(level.gameMode) : 0;
  const int stage = level.levelStage;
  locked = stage > c;
  current = stage == c;
  completed = stage < c;
  SetShown(lockedObj, locked);
  SetShown(fadeObj, locked);
  SetShown(highLightObj, current);
  SetShown(starObj, completed);
  SetShown(completeObj, completed);
  if (!completed) return;
  const int stars = level.GetStar();
  for (size_t i = 0; i < starsLight.size(); ++i) SetShown(starsLight[i], static_cast<int>(i) < stars);
}

void LevelListItem::SetUpBoard(const LevelData& levelData) {
  // The loop tests i + 1 < size because size - 1 would wrap around on an empty list.
  const std::vector<BlockInfor>& entries = levelData.blockInfors;
  // The last entry stands for no block.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    const BlockInfor& entry = entries[i];
    const bool main = i == 0 || entry.blockMain;
    // The first argument is true when the longer side lies along x: a 3 by 1 entry passes true and
    // 3, a 1 by 2 entry false and 2.
    BlockLevelShow* piece = GetBlockObj(entry.width >= entry.height, std::max(entry.width, entry.height), main);
    if (piece == nullptr) continue;
    blockObjsInLevel.push_back(piece);
    // A cell past the board is drawn at its edge.
    const int x = std::clamp(entry.x, 0, kBoardSize - 1);
    const int y = std::clamp(entry.y, 0, kBoardSize - 1);
    // Marks the piece as taken; left inactive, a pooled piece would be handed out again for the
    // next entry of its type.
    piece->gameObject()->SetActive(true);
    piece->gameObject()->SetParent(blockContainer, false);
    if (static_cast<size_t>(y) >= gridContainers.size()) continue;
    const eng::GameObject* anchor = gridContainers[static_cast<size_t>(y)].grids[static_cast<size_t>(x)];
    const auto* cell = anchor != nullptr ? anchor->GetComponent<eng::RectArea>() : nullptr;
    if (cell != nullptr && piece->GetRect() != nullptr) piece->GetRect()->anchoredPosition = cell->anchoredPosition;
  }
}

void LevelListItem::VisibleBlocks(bool visible) {
  for (BlockLevelShow* piece : blockObjsInLevel) piece->gameObject()->SetActive(visible);
}

int LevelListItem::GetBlockType(bool isPortrait, int width, bool isBlockSpecial) const {
  return BlockTypeOf(isPortrait, width, isBlockSpecial);
}

std::vector<BlockLevelShow*>* LevelListItem::PoolOf(int type) {
  return PoolOfType(type, blockObjsWidth2, blockObjsWidth3, blockObjsHeight2, blockObjsHeight3);
}

BlockLevelShow* LevelListItem::GetBlockObj(bool isPortrait, int width, bool isBlockSpecial) {
  const int type = GetBlockType(isPortrait, width, isBlockSpecial);
  // The cast turns a negative type into a huge index, so one comparison rejects it along with a
  // type past the end.
  if (static_cast<size_t>(type) >= blockTemplates.size() || !blockTemplates[static_cast<size_t>(type)]) return nullptr;
  const auto make = [&] {
    eng::GameObject* object = GetEngine().Instantiate(blockTemplates[static_cast<size_t>(type)], blockContainer);
    auto* piece = object->GetComponent<BlockLevelShow>();
    if (piece == nullptr) piece = object->AddComponent<BlockLevelShow>();
    // Shown only once it has its place.
    object->SetActive(false);
    return piece;
  };
  if (type == kBlockMain) {
    if (blockSpecial == nullptr) blockSpecial = make();
    return blockSpecial;
  }
  std::vector<BlockLevelShow*>& pool = *PoolOf(type);
  // A new piece is made only when all those in the pool are active, so the pool grows to what the
  // fullest miniature needed.
  for (BlockLevelShow* piece : pool) {
    if (!piece->gameObject()->activeSelf()) return piece;
  }
  return pool.emplace_back(make());
}

void LevelListItem::OnEventClicked() {
  if (locked || dataObject == nullptr) return;
  if (MainManager::instance != nullptr && MainManager::instance->IsLevelLocked(dataObject->levelStage)) {
    Popups::ShowBlockedLevel();
    return;
  }
  // The game screen lays out its board after a delay, so the CurrentLevel set below is in place by
  // then.
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kGame);
  if (GameManager::instance == nullptr) return;
  GameManager::instance->CurrentLevel = dataObject;
  GameManager::instance->PlayGame();
}

}  // namespace exitrow
