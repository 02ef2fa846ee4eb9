#include "support/grid_layout_group_support.h"

#include "engine/game_object.h"
#include "support/multiple_window.h"

namespace exitrow {

void GridLayoutGroupSupport::Start() { StartCoroutine(StartSequence()); }

eng::Coroutine GridLayoutGroupSupport::StartSequence() {
  // The reference area is measured once the first frame has laid everything out.
  co_await eng::EndOfFrame{};
  if (MultipleWindow::instance != nullptr) MultipleWindow::instance->AddWindowChange(this);
  FitCells();
}

void GridLayoutGroupSupport::FitCells() {
  if (layoutGroup == nullptr) layoutGroup = GetComponent<eng::GridLayout>();
  if (layoutGroup == nullptr || rectDefault == nullptr) return;
  eng::RebuildLayoutImmediate(*rectDefault->gameObject());
  layoutGroup->cellSize = {rectDefault->width(), rectDefault->height()};
  // Our layouts do not rebuild every frame: place the cells in their new size now.
  layoutGroup->Rebuild();
}

}  // namespace exitrow
