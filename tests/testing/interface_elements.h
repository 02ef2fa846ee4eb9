#pragma once

#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace exitrow::testing {

// A button or text as the player meets it: its object, its rectangle on screen and its popup.
struct InterfaceElement {
  const eng::GameObject* object;
  eng::Rect rect;
  const eng::PopupBase* popup;
};

// The popup opened last, or null when none is open.
inline const eng::PopupBase* TopPopup(const std::vector<eng::InterfaceNode>& nodes) {
  const eng::PopupBase* top = nullptr;
  for (const eng::InterfaceNode& node : nodes) {
    if (node.popup != nullptr) top = node.popup;
  }
  return top;
}

// Buttons and texts of what is in play: the popup on top, or the screens when none is open. Texts
// inside a button count as the button; what is scrolled out of its viewport is left out.
inline std::vector<InterfaceElement> InPlayElements(const std::vector<eng::InterfaceNode>& nodes) {
  const eng::PopupBase* top = TopPopup(nodes);
  std::vector<InterfaceElement> elements;
  for (const eng::InterfaceNode& node : nodes) {
    if (node.popup != top) continue;  // under an open popup, the screen is out of play
    const auto* text = node.object->GetComponent<eng::Text>();
    const bool isButton = node.object->GetComponent<eng::Button>() != nullptr;
    const bool isText = text != nullptr && text->enabled() && !text->text.empty() &&
                        node.object->GetComponentInParent<eng::Button>() == nullptr;
    if (!isButton && !isText) continue;
    eng::Rect rect = node.screenRect;
    if (node.clip) {
      rect = rect.Intersect(*node.clip);
      if (rect.width < 1 || rect.height < 1) continue;
    }
    elements.push_back({node.object, rect, node.popup});
  }
  return elements;
}

}  // namespace exitrow::testing
