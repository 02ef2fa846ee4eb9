#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/screen_base.h"

namespace eng {

// Screens by string id, one shown at a time, with a home screen and a back stack.
//   - Start (after every component of the scene has been created): Initialize on every screen in list
//     order, every screen but home made inactive, then home shown (not back, immediate).
//   - Show(id): the current screen's Hide(false, immediate), then the new one's object is activated and
//     its Show(false, immediate) runs. The left screen goes on the back stack; showing a screen that
//     is already on the stack returns to it (the stack is cut there); showing home empties the stack.
//   - Back(): the current screen's Hide(true, ...) and the previous one's Show(true, ...); with an
//     empty stack, a screen other than home goes home, and on the home screen the app is ended
//     (Application::Quit). Nothing at all while the current screen's CanGoBack() is false.
//   - The Android back key goes to the popup manager first (an open popup takes it); otherwise Back().
// One manager per world: Instance() is the one created first and still alive.
class ScreenManager : public Component {
 public:
  static ScreenManager* Instance() { return instance_; }

  // Scene settings.
  std::vector<ScreenBase*> screens;
  std::string homeScreenId;
  bool handleBackKey = true;

  bool Show(std::string_view id, bool immediate = false);
  bool Back(bool immediate = false);
  ScreenBase* Get(std::string_view id) const;
  ScreenBase* Current() const { return current_; }
  const std::string& CurrentId() const;
  const std::vector<ScreenBase*>& BackStack() const { return stack_; }
  bool IsHome(const ScreenBase* screen) const { return screen != nullptr && screen->id == homeScreenId; }

  void Awake() override;
  void Start() override;
  void Update() override;
  ~ScreenManager() override;

 private:
  void Switch(ScreenBase* to, bool back, bool immediate);

  static inline ScreenManager* instance_ = nullptr;
  ScreenBase* current_ = nullptr;
  std::vector<ScreenBase*> stack_;
};

}  // namespace eng
