#pragma once

#include <string>

#include "engine/component.h"

namespace eng {

class ScreenManager;

// Base of a screen of the screen manager. A screen has an id and three overridable operations, called
// by the manager: Initialize once at start, Show and Hide when it is shown or left. The base's Show
// and Hide run the show and hide transitions (show: the screen's object becomes active; hide: it
// becomes inactive); an override that replaces them calls ScreenBase::Show / ScreenBase::Hide where
// its transition belongs. `back` says the change goes back in the history, `immediate` that no
// animation should play; both only select the transition.
class ScreenBase : public Component {
 public:
  std::string id;

  virtual void Initialize() {}
  virtual void Show(bool back, bool immediate);
  virtual void Hide(bool back, bool immediate);
  // False while the screen may not be left by going back (the back key, a back button): Back() then
  // does nothing. Showing another screen by id is the screen's own business and is not held.
  virtual bool CanGoBack() const { return true; }

  bool IsShowing() const { return showing_; }
  // The arguments of the last transition, for hosts that animate it.
  bool lastTransitionBack() const { return lastBack_; }
  bool lastTransitionImmediate() const { return lastImmediate_; }

 private:
  bool showing_ = false;
  bool lastBack_ = false;
  bool lastImmediate_ = false;
};

}  // namespace eng
