#pragma once

#include "engine/game_object.h"
#include "engine/popup_base.h"
#include "engine/text.h"

#include <string>

namespace exitrow {

// The message popup ("alert"): the update notice, or the notice that a level needs more stars.
// Callers show it and then set its form with UpdatePopup.
class PopupMessage : public eng::PopupBase {
 public:
  static inline PopupMessage* instance = nullptr;

  // --- Scene settings.
  eng::Text* textLabel = nullptr;
  eng::GameObject* _closeButton = nullptr;
  eng::GameObject* offerWallBtn = nullptr;

  // True for the blocked-level notice, false for the update notice.
  bool isStage = false;

  void Awake() override { instance = this; }
  ~PopupMessage() override {
    if (instance == this) instance = nullptr;
  }

  void UpdatePopup(bool val);
  // Any other message: its text and a close button.
  void ShowNotice(std::string text);
};

}  // namespace exitrow
