#pragma once

#include "engine/coroutine.h"
#include "engine/layout.h"
#include "engine/rect_area.h"
#include "support/i_window_change_action.h"
#include "support/mono_handler.h"

namespace exitrow {

// Keeps the cells of the grid layout on its object exactly as large as a reference area, and follows
// the screen's size changes through the window-change notifier. Whoever places the grid during a
// frame (after the frame's starts have run) calls FitCells, so that no frame shows it unfitted.
class GridLayoutGroupSupport : public MonoHandler, public IWindowChangeAction {
 public:
  // Found when the cells are first fitted.
  eng::GridLayout* layoutGroup = nullptr;
  // Scene setting: the area whose width and height every cell takes.
  eng::RectArea* rectDefault = nullptr;

  void Start() override;
  void WindowChangeStart() override {}
  void WindowChangeUpdate() override { FitCells(); }
  // Measures the reference area now and places the grid's cells in its size.
  void FitCells();

 private:
  eng::Coroutine StartSequence();
};

}  // namespace exitrow
