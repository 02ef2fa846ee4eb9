/*
 * Compares the screen size with the last one seen on each update and passes changes on to the
 * registered listeners. A change sends the start notice, then opens a time window in which update
 * notices go out.
 */
#include "support/multiple_window.h"

#include <algorithm>

#include "engine/engine.h"

namespace exitrow {

MultipleWindow::~MultipleWindow() {
  if (instance == this) instance = nullptr;
}

void MultipleWindow::Awake() {
  instance = this;
  currentHeight = GetEngine().ScreenHeight();
  currentWidth = GetEngine().ScreenWidth();
}

void MultipleWindow::AddWindowChange(IWindowChangeAction* window) {
  if (window == nullptr) return;
  // A listener that is no eng::Object gives null here, and Gone() then never drops it.
  const auto* object = dynamic_cast<const eng::Object*>(window);
  windows_.push_back({window, object, object != nullptr ? object->Lifetime() : eng::WeakLifetime{}});
}

template <typename Notice>
void MultipleWindow::Notify(Notice notice) {
  // By index: a notice may register more listeners, which hear from the next notice on.
  const size_t count = windows_.size();
  for (size_t i = 0; i < count; ++i) {
    // Not used after the notice is called, since a registration may move the vector's entries.
    const Entry& entry = windows_[i];
    if (entry.Gone()) continue;
    notice(*entry.window);
  }
  // Erasing waits until the loop is over so its indexes stay valid.
  std::erase_if(windows_, [](const Entry& e) { return e.Gone(); });
}

void MultipleWindow::Update() {
  const eng::Engine& engine = GetEngine();
  if (engine.ScreenHeight() != currentHeight || engine.ScreenWidth() != currentWidth) {
    currentHeight = engine.ScreenHeight();
    currentWidth = engine.ScreenWidth();
    Notify([](IWindowChangeAction& w) { w.WindowChangeStart(); });
    // A change at time 10 with durationUpdate 1 sends updates through time 11.
    beginUpdate = engine.Time() + durationUpdate;
  }
  if (beginUpdate - engine.Time() >= 0) Notify([](IWindowChangeAction& w) { w.WindowChangeUpdate(); });
}

}  // namespace exitrow
