#pragma once

#include "engine/engine.h"
#include "support/bundle.h"
#include "support/mono_handler.h"

namespace exitrow {

// A small base of screen-like components: hooks that do nothing until replaced, and ending the app.
class BaseScreen : public MonoHandler {
 public:
  virtual void OnStartScreen() {}
  virtual void OnHideScreen() {}
  virtual void SetBundle(const Bundle& /*bundle*/) {}
  void Quit() { GetEngine().GetApp().Quit(); }
};

}  // namespace exitrow
