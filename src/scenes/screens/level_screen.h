#pragma once

#include <vector>

#include "engine/pager.h"
#include "engine/scene.h"
#include "engine/screen_base.h"
#include "engine/scroll_view.h"
#include "engine/signal.h"
#include "engine/text.h"
#include "scenes/screens/level_page_container.h"

namespace exitrow {

class Level;

// The level list ("levels"): the selected mode's levels, fifteen to a page, swiped horizontally. It
// opens on the page of the player's current level. Each mode has its own scroll view and pager; the
// screen makes three page objects per mode once and recycles them, so only the current page and its
// neighbours exist, and a swipe refills at most one page.
class LevelScreen : public eng::ScreenBase {
 public:
  // --- Scene settings (the lists by mode position, as long as the list of modes).
  eng::Template pageTemplate;
  std::vector<eng::ScrollView*> scrollViews;
  std::vector<eng::Pager*> pagers;
  eng::Text* title = nullptr;
  eng::Text* pageText = nullptr;
  eng::Text* starInGameMode = nullptr;

  std::vector<LevelPageContainer> levelPageContainers;
  int currentPositionMode = 0;

  void Initialize() override;
  void Show(bool back, bool immediate) override;
  void OnEnable() override;
  void OnDisable() override;

  // Places the three page objects around the pager's current page and refills them.
  void ResetAllPage();
  // After a swipe: moves the page object that fell two pages behind to the page ahead.
  void ResetPage();
  void OnCurrencyUpdate();

 private:
  eng::Pager* PagerOf(int mode) const;
  void ShowCurrentLevelPage(int mode);
  void ShowPage(LevelPage& page, int index);
  void UpdatePageText();

  eng::Signal<>::ListenerId currencyListener_ = 0;
  // The levels of the page being filled; reused so that paging allocates nothing.
  std::vector<Level*> pageLevels_;
};

}  // namespace exitrow
