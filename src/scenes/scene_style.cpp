#include "scenes/scene_style.h"

#include "scenes/sprites.h"

namespace exitrow::style {

eng::GameObject* ScreenRoot(UiBuilder& ui, eng::GameObject* canvas, const std::string& name, bool backdrop) {
  eng::GameObject* root = ui.Fill(name, canvas);
  if (backdrop) ui.Picture(root, sprites::kSquare, kBackground);
  return root;
}

eng::GameObject* PopupPanel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                            eng::GameObject*& panel) {
  eng::GameObject* popup = ui.Fill(name, parent);
  ui.Picture(popup, sprites::kSquare, kOverlay);
  panel = ui.Element("Panel", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  ui.Picture(panel, sprites::kRounded, kPopup);
  return popup;
}

eng::Text* TopLabel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float y, eng::Vec2 size,
                    const std::string& text, int fontSize, eng::Color color) {
  eng::Text* label = ui.Label(ui.Element(name, parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size), text, fontSize, color);
  // A text of several lines is drawn as lines, not squeezed into one.
  if (text.find('\n') != std::string::npos) label->wrap = true;
  return label;
}

eng::Button* ColorButton(UiBuilder& ui, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size, const std::string& label, eng::Color color,
                         std::function<void()> onPress) {
  eng::Button* button = ui.Button(name, parent, anchor, position, size, label, std::move(onPress));
  button->gameObject()->GetComponent<eng::Image>()->color = color;
  return button;
}

}  // namespace exitrow::style
