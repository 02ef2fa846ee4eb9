#include "core/playing_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "core/block_obj.h"
#include "core/level.h"
#include "core/rules/board_rules.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween_layer.h"

namespace exitrow {

namespace {

// "Block_{index}", made once for every index a board can have: a build names every block.
const std::string& BlockName(std::size_t index) {
  static const auto kNames = [] {
    std::vector<std::string> made;
    made.reserve(kMaxBoardBlocks);
    for (int i = 0; i < kMaxBoardBlocks; ++i) made.push_back(fmt::format("Block_{0}", i));
    return made;
  }();
  return kNames[index];
}

}  // namespace

int RoundHalfEven(float value) {
  const float below = std::floor(value);
  const float fraction = value - below;
  int result = static_cast<int>(below);
  if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) ++result;
  return result;
}

PlayingManager::~PlayingManager() {
  if (instance == this) instance = nullptr;
}

void PlayingManager::Awake() { instance = this; }

void PlayingManager::Update() { SelectedAndDragBlock(); }

Level* PlayingManager::CurrentLevel() { return levelSource ? levelSource() : nullptr; }

// ---------------------------------------------------------------------------------------------------
// Building a board

void PlayingManager::PlayGame(float waitTime) {
  controls_.isPause = false;
  // The board being left goes back to the pools: a block of it still shown could be picked up, and
  // it is none of the next board's.
  HideAllBlock();
  blockObjsInGame.clear();
  Delay(waitTime, [this] { BuildBoard(); });
}

void PlayingManager::BuildBoard() {
  Reset(false);
  ClearAllGrid();
  Level* level = CurrentLevel();
  if (level == nullptr) {
    eng::Log::Error("PlayingManager: there is no current level to lay out; the board stays empty.");
    return;
  }
  auto& entries = level->levelData.blockInfors;
  const ParsedLevel& read = session_.Begin(entries);
  if (!read.Ok()) {
    eng::Log::Error("Level {0} of game mode {1} is refused: {2}. No board is built.", level->levelStage,
                    level->gameMode, read.error);
    return;
  }
  const Board& board = session_.Start();
  for (size_t i = 0; i < board.blocks.size(); ++i) {
    const BoardBlock& placed = board.blocks[i];
    // The record keeps what the board made of it: entry 0 is the main block, coordinates above 5 are 5.
    BlockInfor& entry = entries[i];
    if (i == 0) entry.blockMain = true;
    entry.x = placed.X();
    entry.y = placed.Y();
    BlockObj* block = GetBlockObj(placed.alongX, placed.length, entry.blockMain);
    if (block == nullptr) {
      eng::Log::Error("PlayingManager: no block template for entry {0} of level {1}; the board is incomplete.", i,
                      level->levelStage);
      return;
    }
    block->gameObject()->SetActive(true);
    block->gameObject()->name = BlockName(i);
    block->SetUp({static_cast<float>(entry.x), static_cast<float>(entry.y), 0});
    blockObjsInGame.push_back(block);
  }
  AppearBlockByBlock();
}

void PlayingManager::AppearBlockByBlock() {
  // The input lock gives every entry of the level text the same share of time; the blocks appear one
  // share after another, so the board is seen being laid out rather than standing frozen, and the
  // last one has settled before the input opens.
  const Level* level = CurrentLevel();
  const size_t entries = level != nullptr ? level->levelData.blockInfors.size() : 0;
  if (entries == 0) return;
  const float share = InputLockSeconds() / static_cast<float>(entries);
  for (size_t i = 0; i < blockObjsInGame.size(); ++i) blockObjsInGame[i]->Appear(share * static_cast<float>(i), share);
}

int PlayingManager::GetBlockType(bool isPortrait, int width, bool special) const {
  return BlockTypeOf(isPortrait, width, special);
}

std::vector<BlockObj*>* PlayingManager::PoolOf(int type) {
  return PoolOfType(type, pools_.blockObjsWidth2, pools_.blockObjsWidth3, pools_.blockObjsHeight2,
                    pools_.blockObjsHeight3);
}

BlockObj* PlayingManager::GetBlockObj(bool isPortrait, int width, bool special) {
  const int type = GetBlockType(isPortrait, width, special);
  if (type == kBlockMain && pools_.blockSpecial != nullptr) return pools_.blockSpecial;
  std::vector<BlockObj*>* pool = PoolOf(type);
  if (pool != nullptr) {
    for (size_t i = 0; i < pool->size(); ++i) {
      BlockObj* block = (*pool)[i];
      if (block->gameObject()->activeInHierarchy()) continue;
      if (type == kBlockAlongY3) eng::Log::Info("blockObjsHeight3[i] : False");
      return block;
    }
  }
  const auto slot = static_cast<size_t>(type);
  const std::vector<eng::Template>& templates = settings.blockTemplates;
  if (slot >= templates.size() || !templates[slot]) {
    eng::Log::Error("PlayingManager: block template {0} is not set.", type);
    return nullptr;
  }
  eng::GameObject* clone = GetEngine().Instantiate(templates[slot], settings.blockContainer);
  BlockObj* block = clone != nullptr ? clone->GetComponent<BlockObj>() : nullptr;
  if (block == nullptr) {
    eng::Log::Error("PlayingManager: block template {0} makes no BlockObj.", type);
    return nullptr;
  }
  if (pool != nullptr) {
    pool->push_back(block);
  } else {
    pools_.blockSpecial = block;
  }
  return block;
}

// ---------------------------------------------------------------------------------------------------
// The occupancy grid

void PlayingManager::ClearAllGrid() {
  for (GridContainer& row : gridInGame) std::fill(row.grids.begin(), row.grids.end(), nullptr);
}

void PlayingManager::UpdateAllGrid() {
  ClearAllGrid();
  for (BlockObj* block : blockObjsInGame) block->UpdateBoxGrid();
}

void PlayingManager::LayOutBlocks() {
  const Board& board = session_.Now();
  for (size_t i = 0; i < blockObjsInGame.size() && i < board.blocks.size(); ++i) {
    const BoardBlock& placed = board.blocks[i];
    blockObjsInGame[i]->gameObject()->SetPosition({static_cast<float>(placed.X()), static_cast<float>(placed.Y()), 0});
  }
  UpdateAllGrid();
}

int PlayingManager::IndexOf(const eng::GameObject* block) const {
  for (size_t i = 0; i < blockObjsInGame.size(); ++i) {
    if (blockObjsInGame[i]->gameObject() == block) return static_cast<int>(i);
  }
  return -1;
}

CellMask PlayingManager::TakenCells(const BlockObj* except) const {
  const eng::GameObject* skipped = except != nullptr ? except->gameObject() : nullptr;
  CellMask cells = 0;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const eng::GameObject* box = gridInGame[static_cast<size_t>(y)].grids[static_cast<size_t>(x)];
      if (box == nullptr) continue;
      // A box's parent's parent is its block.
      const eng::GameObject* owner = box->Parent() != nullptr ? box->Parent()->Parent() : nullptr;
      if (skipped != nullptr && owner == skipped) continue;
      cells |= CellBit(x, y);
    }
  }
  return cells;
}

// ---------------------------------------------------------------------------------------------------
// Play state

float PlayingManager::InputLockSeconds() const {
  const Level* level = CurrentLevel();
  const auto entries = level != nullptr ? level->levelData.blockInfors.size() : 0;
  return static_cast<float>(entries) / 1.7f * 0.45f;
}

void PlayingManager::Reset(bool move) {
  // A win still sliding out is over: its win step must not run on the board that follows.
  if (controls_.winStep != 0) {
    CancelDelay(controls_.winStep);
    controls_.winStep = 0;
  }
  // The play starts over: not won, nothing to undo.
  session_.Replay();
  if (settings.arrowImage != nullptr) settings.arrowImage->SetActive(true);
  controls_.isMoveBeginGame = move;
  if (!move) VisibleButton(false);
  SetButtonInteractable(2, false);
  hint_.isHint = false;
  hint_.countHint = 0;
  CancelDrag();
  DropShadow();
  HideHintHand();
  // Never cancelled: an earlier reset's step still opens the input when its time comes.
  Delay(InputLockSeconds(), [this] {
    controls_.isMoveBeginGame = true;
    // A won board keeps its buttons shut until the next level starts.
    if (IsWinGame()) return;
    VisibleButton(true);
    // An undo during a hint would take the board off the solution.
    if (hint_.isHint) SetButtonInteractable(2, false);
  });
}

void PlayingManager::CancelDrag() {
  // A block still under the finger or in a flick's flight has not been dropped: back to where it
  // started, or the grid would keep cells it no longer covers.
  DragState& drag = controls_.drag;
  if (drag.selectedBlock != nullptr) {
    GetEngine().GetTweens().Kill(drag.selectedBlock);
    drag.selectedBlock->SetPosition(drag.originPositionBlock);
  }
  drag = {};
}

void PlayingManager::DropShadow() {
  if (hint_.shadowBlock == nullptr) return;
  hint_.shadowBlock->gameObject()->SetActive(false);
  hint_.shadowBlock = nullptr;
}

void PlayingManager::VisibleButton(bool visible) {
  for (eng::Button* button : settings.buttonsInGame) {
    if (button != nullptr) button->interactable = visible;
  }
}

void PlayingManager::SetButtonInteractable(size_t index, bool interactable) {
  std::vector<eng::Button*>& buttons = settings.buttonsInGame;
  if (index < buttons.size() && buttons[index] != nullptr) buttons[index]->interactable = interactable;
}

void PlayingManager::HideHintHand() {
  if (settings.hintHand != nullptr) settings.hintHand->Deactivate();
}

void PlayingManager::HideAllBlock() {
  CancelDrag();
  for (BlockObj* block : blockObjsInGame) {
    block->isUpdate = false;
    block->VisibleBoxs(false);
    block->gameObject()->SetActive(false);
  }
  DropShadow();
  HideHintHand();
}

}  // namespace exitrow
