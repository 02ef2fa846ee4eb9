#pragma once

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_area.h"
#include "engine/recycling_list.h"
#include "engine/text.h"
#include "progression/game_mode_infor.h"

namespace exitrow {

// One card of the pack screen: a game mode's banner and name, the stars it needs, and for an open
// mode the player's level progress in it. A mode opens once the star total reaches its requirement.
class PackListItem : public eng::RecyclingListItem<GameModeInfor> {
 public:
  // --- Scene settings.
  eng::Image* banner = nullptr;
  eng::GameObject* locked = nullptr;
  eng::GameObject* showLevel = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* starRequestText = nullptr;
  eng::Text* gameModeText = nullptr;

  GameModeInfor* dataObject = nullptr;
  eng::RectArea* rectLocked = nullptr;
  bool unlock = false;

  void Initialize(GameModeInfor& mode) override;
  void Setup(GameModeInfor& mode, bool isExpanded) override;
  void OnEventClicked();
};

}  // namespace exitrow
