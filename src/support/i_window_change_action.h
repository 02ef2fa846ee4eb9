#pragma once

namespace exitrow {

// A component that hears of screen-size changes from MultipleWindow: one start notice per change,
// then an update notice every frame for a while after it.
class IWindowChangeAction {
 public:
  virtual void WindowChangeStart() = 0;
  virtual void WindowChangeUpdate() = 0;

 protected:
  ~IWindowChangeAction() = default;
};

}  // namespace exitrow
