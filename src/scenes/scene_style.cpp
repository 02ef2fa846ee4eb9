#include "scenes/scene_style.h"

#include "scenes/sprites.h"
#include "support/adjust_rect_transform_for_safe_area.h"

namespace exitrow::style {

AdjustRectTransformForSafeArea* KeepSafe(eng::GameObject* object) {
  auto* safe = object->AddComponent<AdjustRectTransformForSafeArea>();
  safe->ratio = 0;  // the canvas's own scale: the insets stay right in a resized window
  return safe;
}

eng::GameObject* ScreenRoot(UiBuilder& ui, eng::GameObject* canvas, const std::string& name, bool backdrop) {
  eng::GameObject* root = ui.Fill(name, canvas);
  if (backdrop) ui.Picture(root, sprites::kSquare, kBackground);
  // Everything on a screen keeps clear of notches and rounded corners. The backdrop shrinks with it;
  // the window's own clear colour is the same, so the strip left over does not show.
  auto* safe = KeepSafe(root);
  // The menus (the screens with a backdrop) share the screen with the banner ad at the bottom; the
  // game screen hides it. A banner is at most a sixteenth of the screen's height.
  safe->adjustForBannerAd = backdrop;
  safe->bannerHeightMobile = kBannerRoom;
  safe->bannerHeightTable = kBannerRoom;
  return root;
}

eng::GameObject* PopupPanel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                            eng::GameObject*& panel) {
  eng::GameObject* popup = ui.Fill(name, parent);
  ui.Picture(popup, sprites::kSquare, kOverlay);
  // The veil covers the whole screen; the panel is centred in what the notch leaves.
  eng::GameObject* safe = ui.Fill("SafeArea", popup);
  KeepSafe(safe);
  panel = ui.Element("Panel", safe, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  ui.Picture(panel, sprites::kPanel, kPopup);
  return popup;
}

eng::Text* TopLabel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float y, eng::Vec2 size,
                    const std::string& text, int fontSize, eng::Color color) {
  eng::Text* label = ui.Label(ui.Element(name, parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size), text, fontSize, color);
  // A text of several lines is drawn as lines, not squeezed into one.
  if (text.find('\n') != std::string::npos) label->wrap = true;
  return label;
}

eng::GameObject* TitleMark(UiBuilder& ui, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 top) {
  eng::GameObject* mark = ui.Element("TitleMark", parent, anchor, {0.5f, 1}, top, kTitleMarkSize);
  ui.Picture(ui.Element("Logo", mark, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100}), sprites::kLogo, eng::Color::White())
      ->raycastTarget = false;
  ui.Label(ui.Element("Title", mark, {0.5f, 0}, {0.5f, 0}, {0, 0}, {500, 110}), "EXIT ROW", 84, kStar);
  return mark;
}

eng::Button* ColorButton(UiBuilder& ui, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size, const std::string& label, eng::Color color,
                         std::function<void()> onPress) {
  eng::Button* button = ui.Button(name, parent, anchor, position, size, label, std::move(onPress));
  button->gameObject()->GetComponent<eng::Image>()->color = color;
  // Light buttons (the yellow ones) carry dark labels: white on yellow does not read.
  if (eng::Luminance(color) > 0.35f) {
    if (auto* text = button->gameObject()->GetComponentInChildren<eng::Text>())
      text->color = UiBuilder::kDarkLabelColor;
  }
  return button;
}

}  // namespace exitrow::style
