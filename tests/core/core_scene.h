#pragma once

// The puzzle core's corner of the game scene, for the core tests and the core benchmark: the five
// block templates, a play controller with its container, exit arrow, in-game buttons and hint hand,
// a progression controller over one mode of placeholder levels, and optionally a sound manager.
// Levels are given as texts built with the helpers below.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/block_obj.h"
#include "core/level_text/json_helper.h"
#include "core/playing_manager.h"
#include "core/rules/block_infor.h"
#include "core/rules/hint_infor.h"
#include "engine/box_collider_2d.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/hint_hand.h"
#include "engine/image.h"
#include "engine/text.h"
#include "progression/game_manager.h"
#include "support/sound_manager.h"

namespace exitrow::testing {

// --- Level texts.
inline BlockInfor Main(int x) { return {true, x, 3, 2, 1}; }
inline BlockInfor AlongX(int x, int y, int length = 2) { return {false, x, y, length, 1}; }
inline BlockInfor AlongY(int x, int y, int length = 2) { return {false, x, y, 1, length}; }
// The blocks in order, plus the closing entry that stands for no block.
inline std::string LevelText(std::vector<BlockInfor> blocks) {
  blocks.push_back(BlockInfor{});
  return JsonHelper::ToJson(blocks);
}
inline std::string HintText(const std::vector<HintInfor>& steps) { return JsonHelper::ToJson(steps); }

// A level with a known four-step solution: block 1 up, block 3 left, block 2 down, the main block out.
//   row 5 . . . . . .
//   row 4 . . 1 . . .
//   row 3 M M 1 . 2 .      M: main block (0, 3); 1: along y (2, 3) length 2
//   row 2 . . . . 2 .      2: along y (4, 1) length 3
//   row 1 . . . . 2 .      3: along x (3, 0) length 2
//   row 0 . . . 3 3 .
inline std::string FourStepLevel() { return LevelText({Main(0), AlongY(2, 3), AlongY(4, 1, 3), AlongX(3, 0)}); }
inline std::string FourStepHints() { return HintText({{1, 1}, {3, -3}, {2, -1}, {0, 4}}); }

// --- Block templates, by block type: the tree BlockObj expects, with one unit hit box per cell.
inline eng::Template BlockTemplate(int type) {
  return [type](eng::Engine& engine) {
    const bool main = type == kBlockMain;
    const bool alongX = type == kBlockAlongX2 || type == kBlockAlongX3 || main;
    const int range = type == kBlockAlongX3 || type == kBlockAlongY3 ? 3 : 2;
    eng::GameObject* root = engine.CreateObject(main ? "MainBlock" : "Block");
    auto* image = engine.CreateObject("image", root)->AddComponent<eng::Image>();
    image->sprite = fmt::format("block_{}", type);
    eng::GameObject* fade = engine.CreateObject("fade", root);
    fade->SetActive(false);
    eng::GameObject* hint = engine.CreateObject("hint", root);
    hint->SetActive(false);
    eng::GameObject* boxes = engine.CreateObject("boxs", root);
    auto* block = root->AddComponent<BlockObj>();
    block->image = image;
    block->blockRange = range;
    block->horizontal = alongX;
    block->blockSpecial = main;
    block->fadeObj = fade;
    block->hintObj = hint;
    block->boxsObj = boxes;
    for (int i = 0; i < range; ++i) {
      eng::GameObject* box = engine.CreateObject(fmt::format("box_{}", i), boxes);
      const auto offset = static_cast<float>(i);
      box->SetLocalPosition(alongX ? eng::Vec3{offset, 0, 0} : eng::Vec3{0, offset, 0});
      box->tag = "Block";
      box->layer = 0;
      box->AddComponent<eng::BoxCollider2D>();
      block->boxs.push_back(box);
    }
    return root;
  };
}

struct CoreScene {
  PlayingManager* playing = nullptr;
  GameManager* game = nullptr;
  SoundManager* sound = nullptr;
  eng::HintHand* hand = nullptr;
  eng::GameObject* arrow = nullptr;
  // 0 replay, 1 hint (disabled while a hint runs), 2 undo.
  std::vector<eng::Button*> buttons;
  eng::Text* moveText = nullptr;
};

// Builds the scene in the engine's active scene. `levels` placeholder levels make up mode 0; a test
// puts its own texts into them (see Prepare). The sound manager plays on the installed audio output.
inline CoreScene BuildCoreScene(eng::Engine& engine, int levels, bool withSound) {
  CoreScene scene;
  eng::BuildScope scope(engine);
  if (withSound) {
    scene.sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
    scene.sound->clipBlockTouch = {"touch"};
    scene.sound->clipBlockPlace = {"place"};
    scene.sound->clipWinGame = {"win"};
  }
  GameModeInfor mode;
  mode.nameGameMode = "Test";
  mode.datas.assign(static_cast<size_t>(levels), FourStepLevel());
  mode.hintsData.assign(static_cast<size_t>(levels), FourStepHints());
  eng::GameObject* screen = engine.CreateObject("GameScreen");
  scene.moveText = engine.CreateObject("MoveText", screen)->AddComponent<eng::Text>();
  scene.game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
  scene.game->gameModeInfors = {mode};
  scene.game->moveText = scene.moveText;

  eng::GameObject* board = engine.CreateObject("Board");
  eng::GameObject* container = engine.CreateObject("Blocks", board);
  scene.arrow = engine.CreateObject("ExitArrow", board);
  scene.hand = engine.CreateObject("HintHand", board)->AddComponent<eng::HintHand>();
  scene.hand->gameObject()->SetActive(false);
  for (const char* name : {"Replay", "Hint", "Undo"}) {
    scene.buttons.push_back(engine.CreateObject(name, screen)->AddComponent<eng::Button>());
  }
  scene.playing = board->AddComponent<PlayingManager>();
  PlayingManager::Settings& settings = scene.playing->settings;
  for (int type = 0; type < kBlockTypeCount; ++type) settings.blockTemplates.push_back(BlockTemplate(type));
  settings.blockContainer = container;
  settings.arrowImage = scene.arrow;
  settings.buttonsInGame = scene.buttons;
  settings.hintHand = scene.hand;
  return scene;
}

// Puts the texts into level `stage` (1-based) of mode 0, parses it afresh and makes it the current
// level with a fresh attempt (labels and move counter). The board is not built.
inline Level& Prepare(GameManager& game, int stage, std::string blocks, std::string hints) {
  Level& level = game.AllLevels[0][static_cast<size_t>(stage - 1)];
  level.data = std::move(blocks);
  level.hintData = std::move(hints);
  level.levelData.blockInfors.clear();
  level.hintContainer.hints.clear();
  level.Load();
  game.CurrentLevel = &level;
  game.PlayGame();
  return level;
}

}  // namespace exitrow::testing
