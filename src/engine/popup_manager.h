#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/popup_base.h"

namespace eng {

// Popups by string id. Show activates the popup, remembers the closed callback and calls its
// OnShowing with the parameter list; several popups may be open, the last shown on top. Showing an
// open popup again calls OnShowing again with the new list, puts it on top and replaces its callback.
// Hide closes one (OnHiding, deactivate, then the callback); HideAll closes every open popup, top
// first, as cancelled. Unknown ids log a warning and do nothing.
// One manager per world: Instance() is the one created first and still alive.
class PopupManager : public Component {
 public:
  static PopupManager* Instance() { return instance_; }

  // Scene setting.
  std::vector<PopupBase*> popups;

  bool Show(std::string_view id, PopupParams params = {}, PopupClosed onClosed = {});
  bool Hide(std::string_view id, bool cancelled = false);
  void Hide(PopupBase* popup, bool cancelled = false);
  void HideAll();
  PopupBase* Get(std::string_view id) const;
  bool IsShowing(std::string_view id) const;
  bool AnyShowing() const { return !open_.empty(); }
  PopupBase* Top() const { return open_.empty() ? nullptr : open_.back(); }
  // The open popups, the first opened first (the top one last).
  const std::vector<PopupBase*>& OpenPopups() const { return open_; }
  // The back key: closes the top popup if it allows it; true when a popup took the key.
  bool HandleBack();

  void Awake() override;
  ~PopupManager() override;

 private:
  static inline PopupManager* instance_ = nullptr;
  std::vector<PopupBase*> open_;
};

}  // namespace eng
