/*
 * Turns pointer presses and releases into button clicks on the canvas. Update remembers the button
 * under the press and clicks it only if the release finds the same one; ButtonAt decides through
 * the topmost picture, so a picture in front blocks the buttons behind it.
 */
#include "scenes/canvas_button_input.h"

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_area.h"
#include "scenes/canvas_layout.h"

namespace exitrow {

namespace {

// The last canvas picture under the point, in drawing order (depth first, parents before children).
void HitPictures(const eng::GameObject& object, bool onCanvas, eng::Vec2 screen, const eng::GameObject*& hit) {
  if (!object.activeInHierarchy() || object.IsDestroying()) return;
  // Once an object has a RectArea, everything below it counts as canvas too.
  onCanvas = onCanvas || object.GetComponent<eng::RectArea>() != nullptr;
  if (onCanvas) {
    const auto* image = object.GetComponent<eng::Image>();
    if (image != nullptr && image->enabled()) {
      const auto box = CanvasLayout::BoxOf(object);
      if (box && box->Contains(screen)) hit = &object;
    }
  }
  // Children come after their parent and overwrite `hit`, so the last match is the one drawn on
  // top.
  for (const eng::GameObject* child : object.Children()) HitPictures(*child, onCanvas, screen, hit);
}

}  // namespace

eng::Button* CanvasButtonInput::ButtonAt(eng::Vec2 screen) const {
  const eng::GameObject* hit = nullptr;
  for (const eng::Scene* scene : GetEngine().LoadedScenes()) {
    for (const eng::GameObject* root : scene->RootObjects()) HitPictures(*root, false, screen, hit);
  }
  if (hit == nullptr) return nullptr;
  // The picture may be a child of the button, such as an icon, so the search goes upward.
  eng::Button* button = hit->GetComponentInParent<eng::Button>();
  return button != nullptr && button->IsActiveAndEnabled() ? button : nullptr;
}

void CanvasButtonInput::Update() {
  const eng::Input& input = GetEngine().GetInput();
  if (input.GetPrimaryDown()) pressed_ = ButtonAt(input.pointerPosition());
  if (input.GetPrimaryUp()) {
    eng::Button* button = pressed_.Get();
    // Cleared on every release, so a press that ends elsewhere cannot click later.
    pressed_ = nullptr;
    if (button != nullptr && ButtonAt(input.pointerPosition()) == button) button->Press();
  }
}

}  // namespace exitrow
