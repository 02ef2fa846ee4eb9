#pragma once

#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/color.h"
#include "engine/image.h"
#include "engine/rect_area.h"
#include "engine/text.h"
#include "engine/vec3.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace exitrow {

// Small helpers that build the scenes' pictures: interface elements on a canvas
// (engine/canvas.h) in reference pixels, and pictures in world units. Each returns the new
// element's object or its main component.
class UiBuilder {
 public:
  explicit UiBuilder(eng::Engine& engine) : engine_(engine) {}

  // The root of an interface: covers the screen, written in reference pixels of that size, which fit
  // into what the safe area leaves of the screen.
  eng::GameObject* Canvas(const std::string& name, eng::Vec2 referenceSize);
  // An element with its own size, its pivot placed at `position` from the anchor.
  eng::GameObject* Element(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                           eng::Vec2 position, eng::Vec2 size);
  // An element that fills its parent.
  eng::GameObject* Fill(const std::string& name, eng::GameObject* parent);
  // An element that fills its parent but for a margin on each side (x left and right, y top and
  // bottom).
  eng::GameObject* Inset(const std::string& name, eng::GameObject* parent, eng::Vec2 margin);

  eng::Image* Picture(eng::GameObject* object, const std::string& sprite, eng::Color color);
  // A picture in world units, off the canvas: the board, the blocks and what lies around them.
  eng::GameObject* WorldPicture(const std::string& name, eng::GameObject* parent, eng::Vec3 localPosition,
                                eng::Vec3 localScale, const std::string& sprite, eng::Color color);
  eng::Text* Label(eng::GameObject* object, const std::string& text, int fontSize, eng::Color color);
  // A raised button with a label kept kLabelMargin inside its edges; `onPress` may be empty.
  eng::Button* Button(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 position,
                      eng::Vec2 size, const std::string& label, std::function<void()> onPress);

  static constexpr eng::Color kButtonColor{0.29f, 0.35f, 0.45f, 1};
  static constexpr eng::Color kLabelColor{0.93f, 0.94f, 0.96f, 1};
  static constexpr eng::Color kCaptionColor{0.62f, 0.67f, 0.75f, 1};
  static constexpr eng::Color kPanelColor{0.17f, 0.2f, 0.26f, 1};
  // A button's label keeps this far from the button's sides, and from its top and bottom.
  static constexpr eng::Vec2 kLabelMargin{14, 8};
  // Dark text, for labels on light buttons (the yellow ones) where light text would not read.
  static constexpr eng::Color kDarkLabelColor{0.13f, 0.15f, 0.2f, 1};

 private:
  eng::Engine& engine_;
};

}  // namespace exitrow
