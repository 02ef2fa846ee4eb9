/*
 * Makes engine objects and puts on them the components an interface element or a world picture
 * needs. Element and Fill give an object its rect area, Picture and Label add what is drawn on it,
 * and Button combines these into a finished control. The builder keeps only the engine reference;
 * the objects are created in the engine, so what it returns does not depend on the builder's
 * lifetime.
 */
#include "scenes/ui_builder.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "scenes/sprites.h"
#include "support/button_sound.h"
#include "support/canvas_safe_area_fit.h"

namespace exitrow {

eng::GameObject* UiBuilder::Canvas(const std::string& name, eng::Vec2 referenceSize) {
  eng::GameObject* canvas = engine_.CreateObject(name);
  canvas->AddComponent<eng::Canvas>()->referenceResolution = referenceSize;
  canvas->AddComponent<CanvasSafeAreaFit>();
  canvas->AddComponent<eng::RectArea>()->Stretch();
  return canvas;
}

eng::GameObject* UiBuilder::Element(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                                    eng::Vec2 position, eng::Vec2 size) {
  eng::GameObject* object = engine_.CreateObject(name, parent);
  object->AddComponent<eng::RectArea>()->Place(anchor, pivot, position, size);
  return object;
}

eng::GameObject* UiBuilder::Fill(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* object = engine_.CreateObject(name, parent);
  object->AddComponent<eng::RectArea>()->Stretch();
  return object;
}

// Fill has already added the rect area, so the lookup finds it. The upper corner takes negative
// offsets because it moves inwards from the parent's far edges: a margin of {14, 8} in a 200 by 60
// parent leaves 172 by 44.
eng::GameObject* UiBuilder::Inset(const std::string& name, eng::GameObject* parent, eng::Vec2 margin) {
  eng::GameObject* object = Fill(name, parent);
  auto* area = object->GetComponent<eng::RectArea>();
  area->SetOffsetMin({margin.x, margin.y});
  area->SetOffsetMax({-margin.x, -margin.y});
  return object;
}

eng::Image* UiBuilder::Picture(eng::GameObject* object, const std::string& sprite, eng::Color color) {
  auto* image = object->AddComponent<eng::Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

// Gets no rect area: its place and size come from the local position and scale, relative to the
// parent.
eng::GameObject* UiBuilder::WorldPicture(const std::string& name, eng::GameObject* parent, eng::Vec3 localPosition,
                                         eng::Vec3 localScale, const std::string& sprite, eng::Color color) {
  eng::GameObject* object = engine_.CreateObject(name, parent);
  object->SetLocalPosition(localPosition);
  object->SetLocalScale(localScale);
  Picture(object, sprite, color);
  return object;
}

eng::Text* UiBuilder::Label(eng::GameObject* object, const std::string& text, int fontSize, eng::Color color) {
  auto* label = object->AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

// The position is that of the button's centre, since the pivot is fixed at {0.5, 0.5}. The label
// goes on a child of its own, so it can be inset while the picture fills the whole button.
eng::Button* UiBuilder::Button(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 position,
                               eng::Vec2 size, const std::string& label, std::function<void()> onPress) {
  eng::GameObject* object = Element(name, parent, anchor, {0.5f, 0.5f}, position, size);
  Picture(object, sprites::kButton, kButtonColor);
  auto* button = object->AddComponent<eng::Button>();
  // An empty std::function throws when called, so it is not added as a listener.
  if (onPress) button->onClick.AddListener(std::move(onPress));
  // ButtonSound looks for the eng::Button on its own object when it starts, so both must sit on
  // this one.
  object->AddComponent<ButtonSound>();
  Label(Inset("Label", object, kLabelMargin), label, 28, kLabelColor);
  return button;
}

}  // namespace exitrow
