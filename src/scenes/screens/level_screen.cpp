/*
 * Pages through a mode's levels with a few recycled page objects. Show picks the mode, builds its
 * slots and page objects if it has none yet, and goes to the current level's page. ResetAllPage
 * then refills the page objects around that page, while ResetPage, called by the pager on a page
 * change, moves at most one of them. Both end in ShowPage, which works on currentPositionMode, so
 * that field has to be set before either runs. Page indexes count from 0 and only the label counts
 * from 1.
 */
#include "scenes/screens/level_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "progression/booster_manager.h"
#include "progression/game_manager.h"
#include "support/grid_layout_group_support.h"

namespace exitrow {
namespace {

// The current page and one on each side.
constexpr size_t kPageObjects = 3;

}  // namespace

void LevelScreen::Initialize() {
  levelPageContainers.clear();
  if (GameManager::instance == nullptr) {
    eng::Log::Error("LevelScreen: there is no GameManager to read the game modes from.");
    return;
  }
  // One container per mode, still without pages; Show takes an empty one as the sign that the mode
  // has not been built.
  levelPageContainers.resize(GameManager::instance->gameModeInfors.size());
  pageLevels_.reserve(LevelPage::kItemsPerPage);
}

void LevelScreen::OnEnable() {
  // Paired with the removal in OnDisable, so currency changes reach the labels only while the
  // screen is enabled. Show sets the star total itself.
  currencyListener_ = Account().OnCurrencyUpdate.AddListener(*this, [this] { OnCurrencyUpdate(); });
}

void LevelScreen::OnDisable() {
  Account().OnCurrencyUpdate.RemoveListener(currencyListener_);
  currencyListener_ = 0;
}

eng::Pager* LevelScreen::PagerOf(int mode) const {
  if (mode < 0 || static_cast<size_t>(mode) >= pagers.size()) return nullptr;
  return pagers[static_cast<size_t>(mode)];
}

void LevelScreen::Show(bool back, bool immediate) {
  eng::Log::Info("111");
  for (eng::ScrollView* view : scrollViews) {
    if (view != nullptr) view->gameObject()->SetActive(false);
  }
  if (title != nullptr) title->text = GameManager::GAME_MODE;
  GameManager* game = GameManager::instance;
  const int p = game != nullptr ? game->levelGameMode : 0;
  currentPositionMode = p;
  eng::Pager* pager = PagerOf(p);
  // The lists are indexed without further checks below, so a mode missing from one of them ends
  // here, with the screen shown but no list.
  if (game == nullptr || pager == nullptr || static_cast<size_t>(p) >= scrollViews.size() ||
      static_cast<size_t>(p) >= levelPageContainers.size()) {
    eng::Log::Error("LevelScreen: game mode {} has no scroll view and pager in the scene.", p);
    ScreenBase::Show(back, immediate);
    return;
  }
  if (starInGameMode != nullptr) starInGameMode->text = game->TotalStarInGameMode(p);
  scrollViews[static_cast<size_t>(p)]->gameObject()->SetActive(true);

  LevelPageContainer& container = levelPageContainers[static_cast<size_t>(p)];
  if (!container.pages.empty()) {
    ShowCurrentLevelPage(p);
  } else {
    const int pages = game->GetTotalPageMode();
    pager->BuildSlots(pages);
    // A mode of one or two pages needs only as many page objects.
    const size_t count = std::min(kPageObjects, static_cast<size_t>(std::max(pages, 0)));
    for (size_t i = 0; i < count; ++i) {
      eng::GameObject* object = GetEngine().Instantiate(pageTemplate, pager->Slot(static_cast<int>(i)));
      auto* page = object->GetComponent<LevelPage>();
      if (page == nullptr) continue;
      page->Initialized();
      container.pages.push_back(page);
    }
    ShowCurrentLevelPage(p);
    // Set after the first placement, so a page change caused by the GoToPage above cannot call
    // ResetPage while the page objects are still being placed.
    pager->SetPageChangeCallback([this](int /*page*/) { ResetPage(); });
  }
  UpdatePageText();
  ScreenBase::Show(back, immediate);
}

// Needs a GameManager and a pager for the mode, which Show has checked. For c = 15 the page is 29
// / 15 - 1 = 0, for c = 16 it is 30 / 15 - 1 = 1.
void LevelScreen::ShowCurrentLevelPage(int mode) {
  GameManager* game = GameManager::instance;
  const int c = game->CurrentGameMode != nullptr ? game->CurrentGameMode->currentLevel : 0;
  eng::Log::Info("Current LEvel : " + std::to_string(c));
  // The page holding level c, ⌈c / 15⌉ − 1; the pager clamps a counter of 0 or one past the end.
  const int page = c > 0 ? (c + LevelPage::kItemsPerPage - 1) / LevelPage::kItemsPerPage - 1 : -1;
  PagerOf(mode)->GoToPage(page);
  ResetAllPage();
}

void LevelScreen::ResetAllPage() {
  eng::Pager* pager = PagerOf(currentPositionMode);
  if (pager == nullptr || static_cast<size_t>(currentPositionMode) >= levelPageContainers.size()) return;
  const int n = pager->PageCount();
  const int cur = pager->CurrentPage();
  // At either end the missing neighbour is replaced by the page two away. With 5 pages, page 0
  // gives 0, 2, 1 and page 4 gives 4, 3, 2; with 2 pages, page 0 gives 0 and 1, as target 2 is out
  // of range.
  const int prev = cur == 0 ? 2 : cur - 1;
  const int next = cur + 1 < n ? cur + 1 : cur - 2;
  // Three distinct pages around the current one (fewer when the mode has fewer).
  int targets[kPageObjects];
  size_t found = 0;
  for (const int target : {cur, prev, next}) {
    bool seen = target < 0 || target >= n;
    for (size_t i = 0; i < found; ++i) seen = seen || targets[i] == target;
    if (!seen) targets[found++] = target;
  }
  std::vector<LevelPage*>& pages = levelPageContainers[static_cast<size_t>(currentPositionMode)].pages;
  for (size_t i = 0; i < pages.size() && i < found; ++i) ShowPage(*pages[i], targets[i]);
  UpdatePageText();
}

void LevelScreen::ResetPage() {
  eng::Pager* pager = PagerOf(currentPositionMode);
  if (pager == nullptr) return;
  const int cur = pager->CurrentPage();
  const int last = pager->PageCount() - 1;
  const auto move = [&](int from, int to) {
    eng::GameObject* object = pager->PageIn(from);
    auto* page = object != nullptr ? object->GetComponent<LevelPage>() : nullptr;
    if (page != nullptr) ShowPage(*page, to);
  };
  // Going from page 2 to 3 with pages 1, 2 and 3 filled leaves slot 4 empty, so the object in 1
  // moves to 4; going back from 3 to 2 moves the one in 4 to 1. On the first and last page nothing
  // moves, since the three pages nearest that end are already there.
  if (cur > 0 && cur < last) {
    if (pager->IsSlotEmpty(cur - 1)) {
      move(cur + 2, cur - 1);
    } else if (pager->IsSlotEmpty(cur + 1)) {
      move(cur - 2, cur + 1);
    }
  }
  UpdatePageText();
}

void LevelScreen::ShowPage(LevelPage& page, int index) {
  // The buffer can be reused for the next page because LevelPage::Show copies the list.
  GameManager::instance->GetListLevelPage(index, pageLevels_);
  page.Show(pageLevels_);
  PagerOf(currentPositionMode)->Place(page.gameObject(), index);
  // The page's layout places the items it shows in the slot's size, its cells fitted to the page
  // now: a page made during this frame would otherwise be drawn once with cells of the default size.
  eng::RebuildLayoutImmediate(*page.gameObject());
  if (auto* fit = page.GetComponent<GridLayoutGroupSupport>()) fit->FitCells();
}

void LevelScreen::UpdatePageText() {
  eng::Pager* pager = PagerOf(currentPositionMode);
  if (pageText == nullptr || pager == nullptr) return;
  // A mode without levels has no page to number.
  const int count = pager->PageCount();
  // A mode without pages reads "0/0"; the first of four reads "1/4".
  pageText->text = fmt::format("{0}/{1}", count > 0 ? pager->CurrentPage() + 1 : 0, count);
}

void LevelScreen::OnCurrencyUpdate() {
  if (GameManager::instance != nullptr && starInGameMode != nullptr) {
    starInGameMode->text = GameManager::instance->TotalStarInGameMode(GameManager::instance->levelGameMode);
  }
  if (BoosterManager::instance != nullptr) BoosterManager::instance->UpdateHintText();
}

}  // namespace exitrow
