#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

// The values handed to a popup when it is shown, in an order fixed per popup id.
using PopupParams = std::vector<std::any>;
// Runs when the popup closes; cancelled is true when it was dismissed (back key, hide all).
using PopupClosed = std::function<void(bool cancelled)>;

// Base of a popup of the popup manager: an id, a showing hook that receives the parameter list, and
// Hide. Shown popups are active; hidden ones inactive.
class PopupBase : public Component {
 public:
  std::string id;
  // Whether the Android back key closes it (as cancelled). When false the key is swallowed.
  bool closeOnBack = true;

  // Each time it is shown, after its object has been activated.
  virtual void OnShowing(const PopupParams& /*inData*/) {}
  // When it is about to close, before its object is deactivated and the closed callback runs.
  virtual void OnHiding(bool /*cancelled*/) {}

  // Closes this popup through its manager (or just deactivates it when there is none).
  void Hide(bool cancelled = false);
  bool IsShowing() const { return showing_; }

 private:
  friend class PopupManager;
  bool showing_ = false;
  PopupClosed onClosed_;
};

}  // namespace eng
