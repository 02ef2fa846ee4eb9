#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "support/i_window_change_action.h"

namespace exitrow {

// The window-change notifier: watches the screen size every frame and, when it changes, sends every
// registered component one start notice, then update notices every frame for durationUpdate seconds
// of game time (the frame of the change included; a further change restarts the period).
class MultipleWindow : public eng::Component {
 public:
  static inline MultipleWindow* instance = nullptr;

  int currentWidth = 0;
  int currentHeight = 0;
  // Game time until which update notices are sent.
  float beginUpdate = 0;
  // Scene setting.
  float durationUpdate = 1;

  ~MultipleWindow() override;
  void Awake() override;
  void Update() override;

  // Appends `window`, in order of registration; the same one may come more than once. Registrations
  // are kept for as long as their component lives: a destroyed one is dropped, never called.
  void AddWindowChange(IWindowChangeAction* window);
  size_t WindowCount() const { return windows_.size(); }

 private:
  struct Entry {
    IWindowChangeAction* window;
    // Null for a listener that is no engine object: it lives as long as the notifier.
    const eng::Object* object;
    eng::WeakLifetime alive;
    bool Gone() const { return object != nullptr && (alive.expired() || object->IsDestroying()); }
  };
  template <typename Notice>
  void Notify(Notice notice);

  std::vector<Entry> windows_;
};

}  // namespace exitrow
