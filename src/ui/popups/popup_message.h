#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/popup_base.h"
#include "engine/text.h"

namespace exitrow {

// The message popup ("alert"): the update notice, the notice that a level needs more stars, or any
// other notice. Callers show it and then set its form (Popups::ShowUpdateNotice,
// Popups::ShowBlockedLevel and Popups::ShowNotice do both).
class PopupMessage : public eng::PopupBase {
 public:
  static inline PopupMessage* instance = nullptr;

  // --- Scene settings.
  eng::Text* textLabel = nullptr;
  eng::GameObject* _closeButton = nullptr;
  eng::GameObject* offerWallBtn = nullptr;

  // True for the blocked-level notice, false for the update notice.
  bool isStage = false;
  // True while it shows a notice of ShowNotice.
  bool isNotice = false;

  void Awake() override { instance = this; }
  ~PopupMessage() override {
    if (instance == this) instance = nullptr;
  }

  void UpdatePopup(bool val);
  // Any other message: its text and a close button.
  void ShowNotice(std::string text);
  // The main button: the update notice opens the store page and stays open; the others close.
  void OnButtonClick();
};

}  // namespace exitrow
