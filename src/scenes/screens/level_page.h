#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/scene.h"
#include "scenes/screens/level_list_item.h"

namespace exitrow {

class Level;

// One page of the level screen: fifteen level items, built once and given the levels of whichever
// page the page object stands for.
class LevelPage : public eng::Component {
 public:
  static constexpr int kItemsPerPage = 15;

  // Scene setting.
  eng::Template levelItemTemplate;

  std::vector<Level*> levels;
  std::vector<LevelListItem*> levelListItems;

  // Builds the page's items as its children.
  void Initialized();
  // Shows up to fifteen levels; the items past the list's end hide.
  void Show(const std::vector<Level*>& levelsInfor);
};

}  // namespace exitrow
