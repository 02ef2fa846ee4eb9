/*
 * Keeps a set of items made by Initialized, which has to run before Show; Show only refills or
 * hides them and makes none.
 */
#include "scenes/screens/level_page.h"

#include "engine/engine.h"

namespace exitrow {

void LevelPage::Initialized() {
  levelListItems.clear();
  levels.reserve(kItemsPerPage);
  for (int i = 0; i < kItemsPerPage; ++i) {
    eng::GameObject* object = GetEngine().Instantiate(levelItemTemplate, gameObject());
    if (auto* item = object->GetComponent<LevelListItem>()) levelListItems.push_back(item);
  }
}

void LevelPage::Show(const std::vector<Level*>& levelsInfor) {
  levels = levelsInfor;
  for (size_t i = 0; i < levelListItems.size(); ++i) {
    LevelListItem* item = levelListItems[i];
    // With 12 levels and 15 items, items 0 to 11 are filled and 12 to 14 hide.
    if (i < levelsInfor.size()) {
      item->gameObject()->SetActive(true);
      item->Setup(levelsInfor[i]);
    } else {
      item->gameObject()->SetActive(false);
    }
  }
}

}  // namespace exitrow
