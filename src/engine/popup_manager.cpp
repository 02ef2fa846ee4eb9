/*
 * Keeps the open popups in open_, ordered with the top one last, in step with each popup's
 * showing_ flag. Show moves a popup to the end of that list, and every way of closing one ends in
 * Hide(PopupBase*), which alone runs OnHiding and the closed callback.
 */
#include "engine/popup_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/game_object.h"

namespace eng {

void PopupManager::Awake() {
  if (instance_ != nullptr && instance_ != this) {
    Log::Warning("[SingletonComponent] Instance already set for type PopupManager");
  } else {
    instance_ = this;
  }
  for (PopupBase* p : popups) {
    if (p != nullptr && !p->showing_) p->gameObject()->SetActive(false);
  }
}

PopupManager::~PopupManager() {
  if (instance_ == this) instance_ = nullptr;
}

PopupBase* PopupManager::Get(std::string_view id) const {
  // The first match in list order wins when ids repeat.
  for (PopupBase* p : popups) {
    if (p != nullptr && !p->IsDestroying() && p->id == id) return p;
  }
  return nullptr;
}

bool PopupManager::IsShowing(std::string_view id) const {
  const PopupBase* p = Get(id);
  return p != nullptr && p->showing_;
}

bool PopupManager::Show(std::string_view id, PopupParams params, PopupClosed onClosed) {
  PopupBase* p = Get(id);
  if (p == nullptr) {
    Log::Warning("[PopupManager] No popup with id {0}.", id);
    return false;
  }
  // Removing it first keeps an already open popup from being listed twice.
  std::erase(open_, p);
  open_.push_back(p);
  p->showing_ = true;
  p->onClosed_ = std::move(onClosed);
  p->gameObject()->SetActive(true);
  p->OnShowing(params);
  return true;
}

bool PopupManager::Hide(std::string_view id, bool cancelled) {
  PopupBase* p = Get(id);
  if (p == nullptr) {
    Log::Warning("[PopupManager] No popup with id {0}.", id);
    return false;
  }
  if (!p->showing_) return false;
  Hide(p, cancelled);
  return true;
}

void PopupManager::Hide(PopupBase* popup, bool cancelled) {
  if (popup == nullptr || !popup->showing_) return;
  // Cleared before any hook runs, so a Hide called from OnHiding returns at the check above
  // instead of closing the popup twice.
  popup->showing_ = false;
  std::erase(open_, popup);
  popup->OnHiding(cancelled);
  popup->gameObject()->SetActive(false);
  // Taken out before it runs, so the callback can show this same popup again and the new callback
  // stored then is not overwritten.
  PopupClosed closed = std::move(popup->onClosed_);
  popup->onClosed_ = nullptr;
  if (closed) closed(cancelled);
}

void PopupManager::HideAll() {
  // The popups open now, top first; a callback that opens another one leaves that one open.
  const std::vector<PopupBase*> open(open_.rbegin(), open_.rend());
  // A popup that an earlier callback has already closed is skipped by Hide's showing_ check.
  for (PopupBase* p : open) Hide(p, true);
}

bool PopupManager::HandleBack() {
  while (!open_.empty() && open_.back()->IsDestroying()) open_.pop_back();
  PopupBase* top = Top();
  if (top == nullptr) return false;
  if (top->closeOnBack) Hide(top, true);
  return true;
}

}  // namespace eng
