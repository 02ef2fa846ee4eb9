/*
 * Keeps one current screen and a stack of the screens left behind it. Show and Back settle what
 * happens to the stack, then hand over to Switch, where current_ changes. Start prepares the
 * screens and shows home, and Update turns the back key into a popup dismissal or a Back call.
 */
#include "engine/screen_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/popup_manager.h"

namespace eng {

void ScreenManager::Awake() {
  if (instance_ != nullptr && instance_ != this) {
    Log::Warning("[SingletonComponent] Instance already set for type ScreenManager");
    return;
  }
  instance_ = this;
}

ScreenManager::~ScreenManager() {
  // A duplicate never became instance_, so its destruction must leave the pointer to the first
  // manager alone.
  if (instance_ == this) instance_ = nullptr;
}

void ScreenManager::Start() {
  for (ScreenBase* s : screens) {
    if (s != nullptr) s->Initialize();
  }
  // A separate pass, so no screen is deactivated here until all of them have been initialized.
  for (ScreenBase* s : screens) {
    if (s != nullptr && !IsHome(s)) s->gameObject()->SetActive(false);
  }
  ScreenBase* home = Get(homeScreenId);
  if (home == nullptr) {
    if (!homeScreenId.empty()) Log::Warning("[ScreenManager] No screen with id {0}.", homeScreenId);
    return;
  }
  stack_.clear();
  Switch(home, false, true);
}

ScreenBase* ScreenManager::Get(std::string_view id) const {
  for (ScreenBase* s : screens) {
    if (s != nullptr && !s->IsDestroying() && s->id == id) return s;
  }
  return nullptr;
}

const std::string& ScreenManager::CurrentId() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return current_ != nullptr ? current_->id : kNone;
}

bool ScreenManager::Show(std::string_view id, bool immediate) {
  ScreenBase* target = Get(id);
  if (target == nullptr) {
    Log::Warning("[ScreenManager] No screen with id {0}.", id);
    return false;
  }
  if (target == current_) return false;
  if (current_ != nullptr) {
    auto onStack = std::find(stack_.begin(), stack_.end(), target);
    // With A and B on the stack and C current, showing A erases both entries, and C is not pushed.
    if (onStack != stack_.end()) {
      stack_.erase(onStack, stack_.end());
    } else if (IsHome(target)) {
      stack_.clear();
    } else {
      stack_.push_back(current_);
    }
  }
  Switch(target, false, immediate);
  return true;
}

bool ScreenManager::Back(bool immediate) {
  if (current_ == nullptr || !current_->CanGoBack()) return false;
  // Screens destroyed since they were left are skipped.
  while (!stack_.empty() && stack_.back()->IsDestroying()) stack_.pop_back();
  if (stack_.empty()) {
    if (IsHome(current_)) {
      GetEngine().GetApp().Quit();
      return true;
    }
    ScreenBase* home = Get(homeScreenId);
    if (home == nullptr) return false;
    Switch(home, true, immediate);
    return true;
  }
  ScreenBase* previous = stack_.back();
  stack_.pop_back();
  Switch(previous, true, immediate);
  return true;
}

void ScreenManager::Switch(ScreenBase* to, bool back, bool immediate) {
  ScreenBase* from = current_;
  // Set before Hide and Show run, so a screen calling Current() from either one gets the new
  // screen.
  current_ = to;
  if (from != nullptr && from != to) from->Hide(back, immediate);
  to->gameObject()->SetActive(true);
  to->Show(back, immediate);
}

void ScreenManager::Update() {
  Input& input = GetEngine().GetInput();
  if (!handleBackKey || !input.BackPressed()) return;
  // Runs whatever follows, even when CanGoBack then refuses the change.
  input.UseBack();
  if (PopupManager* popups = PopupManager::Instance(); popups != nullptr && popups->HandleBack()) return;
  Back(false);
}

}  // namespace eng
