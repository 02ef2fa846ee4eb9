#include "ui/popups/popup_message.h"

#include <fmt/format.h>

#include "backend/main_manager.h"

namespace exitrow {
namespace {

constexpr const char* kUpdateNotice = "A new update is available, Please Download From Store!";
constexpr const char* kStarsNeeded = "You need {0} stars to proceed further!";

void SetShown(eng::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void PopupMessage::UpdatePopup(bool val) {
  isStage = val;
  isNotice = false;
  // The update notice can only lead to the store: the back key does not dismiss it either.
  closeOnBack = val;
  if (!val) {
    if (textLabel != nullptr) textLabel->text = kUpdateNotice;
    // The update notice can only lead to the store.
    SetShown(_closeButton, false);
    SetShown(offerWallBtn, false);
    return;
  }
  const int required = MainManager::instance != nullptr ? MainManager::instance->diamondRequired : 0;
  if (textLabel != nullptr) textLabel->text = fmt::format(fmt::runtime(kStarsNeeded), required);
  SetShown(_closeButton, true);
  SetShown(offerWallBtn, true);
}

void PopupMessage::ShowNotice(std::string text) {
  isStage = false;
  isNotice = true;
  closeOnBack = true;
  if (textLabel != nullptr) textLabel->text = std::move(text);
  SetShown(_closeButton, true);
  SetShown(offerWallBtn, false);
}

void PopupMessage::OnButtonClick() {
  if (isStage || isNotice) {
    Hide(false);
    return;
  }
  // The update notice stays open: the store is the only way on.
  if (MainManager::instance != nullptr) MainManager::instance->ShowRateUS();
}

}  // namespace exitrow
