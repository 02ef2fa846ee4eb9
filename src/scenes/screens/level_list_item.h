#pragma once

#include <array>
#include <vector>

#include "core/grid_container.h"
#include "core/level_text/level_data.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "scenes/screens/block_level_show.h"

namespace exitrow {

class Level;

// One cell of a level page: the level's number, whether it is locked, current or completed, its
// stars, and a miniature of its starting board. Tapping an open level starts it, unless a blocker of
// the player's country tier holds it. The item keeps one pool of pieces per block type and reuses
// them as it is given other levels.
class LevelListItem : public eng::Component {
 public:
  static constexpr float kBoardDelay = 0.02f;

  // --- Scene settings.
  eng::Text* levelText = nullptr;
  eng::GameObject* starObj = nullptr;
  eng::GameObject* completeObj = nullptr;
  eng::GameObject* lockedObj = nullptr;
  eng::GameObject* fadeObj = nullptr;
  eng::GameObject* highLightObj = nullptr;
  eng::GameObject* blockContainer = nullptr;
  std::array<eng::GameObject*, 3> starsLight{};
  // Row y, entry x: the anchor of cell (x, y) of the miniature.
  std::vector<GridContainer> gridContainers;
  // By block type: along x length 2, along x length 3, along y length 2, along y length 3, main.
  std::vector<eng::Template> blockTemplates;

  // --- State.
  bool locked = false;
  bool current = false;
  bool completed = false;
  Level* dataObject = nullptr;
  std::vector<BlockLevelShow*> blockObjsInLevel;
  std::vector<BlockLevelShow*> blockObjsWidth2;
  std::vector<BlockLevelShow*> blockObjsWidth3;
  std::vector<BlockLevelShow*> blockObjsHeight2;
  std::vector<BlockLevelShow*> blockObjsHeight3;
  BlockLevelShow* blockSpecial = nullptr;

  void Setup(Level* level);
  void OnEventClicked();

  BlockLevelShow* GetBlockObj(bool isPortrait, int width, bool isBlockSpecial);
  int GetBlockType(bool isPortrait, int width, bool isBlockSpecial) const;

 private:
  void SetUpLevel(const Level& level);
  void SetUpBoard(const LevelData& levelData);
  void VisibleBlocks(bool visible);
  std::vector<BlockLevelShow*>* PoolOf(int type);

  eng::TimerId boardTimer_ = 0;
};

}  // namespace exitrow
