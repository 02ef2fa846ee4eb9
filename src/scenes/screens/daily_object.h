#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace exitrow {

// One day of the daily bonus: its number, its reward, and whether it is the current day and has
// been collected.
class DailyObject : public eng::Component {
 public:
  // Scene settings of the day template.
  eng::Text* txtDay = nullptr;
  eng::GameObject* goldIcon = nullptr;
  eng::Text* txtReward = nullptr;
  eng::GameObject* check = nullptr;
  eng::GameObject* highLight = nullptr;

  void Initialized(const std::string& day, const std::string& picture, const std::string& reward);
  void VisibleHighLight(bool visible);
  // Collected: the mark shows and the reward icon hides; not collected, the reverse.
  void EarnBonus(bool earn);
};

}  // namespace exitrow
