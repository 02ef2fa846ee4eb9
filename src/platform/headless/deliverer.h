#pragma once

#include <functional>
#include <utility>

namespace platform::headless {

// How a headless facility hands an answer to the game when a test releases it. By default the
// callback runs at once, from the test's (main) thread between frames; a fixture can route it
// through the engine's main-thread queue instead, so it runs at the start of the next frame.
class Deliverer {
 public:
  using Dispatch = std::function<void(std::function<void()>)>;

  // An empty function restores running at once.
  void SetDispatch(Dispatch dispatch) { dispatch_ = std::move(dispatch); }

 protected:
  void Deliver(std::function<void()> callback) const {
    if (dispatch_) {
      dispatch_(std::move(callback));
    } else {
      callback();
    }
  }

 private:
  Dispatch dispatch_;
};

}  // namespace platform::headless
