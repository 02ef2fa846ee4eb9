/*
 * Turns laid-out interface objects into rectangles, in canvas units or in screen pixels. The
 * single-object queries climb to the outermost canvas, then place each ancestor in turn down to
 * the object. CollectInterface goes the other way: it walks down from the scene roots and appends
 * a node for each object it visits, handing clip, fading and accumulated scale from parent to
 * child. Open popups are left out of that walk and appended after it in the order of the open
 * list, with their clip and fading gathered from their ancestors.
 */
#include "engine/canvas.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/popup_base.h"
#include "engine/popup_manager.h"

namespace eng {

// The smaller ratio wins, so the whole reference area fits the room the insets leave: a 1080 x
// 1920 reference on a 1080 x 2400 screen with only a top inset of 100 gives min(1, 2300 / 1920) =
// 1. Without a positive reference size the scale is 1, which avoids dividing by zero.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const auto room = [](int screen, float before, float after) {
    const float left = static_cast<float>(screen) - std::max(0.0f, before) - std::max(0.0f, after);
    return left > 0 ? left : static_cast<float>(screen);  // insets that leave no room count as none
  };
  return std::min(room(screenWidth, fitInsets.left, fitInsets.right) / referenceResolution.x,
                  room(screenHeight, fitInsets.top, fitInsets.bottom) / referenceResolution.y);
}

float Canvas::ScaleFactor() const { return ScaleFactor(GetEngine().ScreenWidth(), GetEngine().ScreenHeight()); }

const Canvas* Canvas::Of(const GameObject& object) {
  const Canvas* canvas = nullptr;
  // The climb goes on past the first canvas it meets, so of nested canvases the outermost is
  // returned.
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (const auto* c = o->GetComponent<Canvas>()) canvas = c;
  }
  return canvas;
}

namespace {

Rect CanvasArea(const Canvas& canvas, int screenWidth, int screenHeight) {
  const float scale = canvas.ScaleFactor(screenWidth, screenHeight);
  // The whole screen, insets included: at scale 1.5, 1080 x 2400 pixels become 720 x 1600 units.
  return {0, 0, static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
}

Rect Place(const GameObject& object, const GameObject& canvas, const Rect& canvasArea) {
  // Ends the recursion, so the canvas must be the object itself or one of its ancestors; otherwise
  // the climb would dereference a null parent at the root.
  if (&object == &canvas) return canvasArea;
  const Rect parent = Place(*object.Parent(), canvas, canvasArea);
  const auto* area = object.GetComponent<RectArea>();
  return area == nullptr ? parent : area->PlaceIn(parent);
}

}  // namespace

std::optional<Rect> CanvasRectOf(const GameObject& object, int screenWidth, int screenHeight) {
  const Canvas* canvas = Canvas::Of(object);
  if (canvas == nullptr) return std::nullopt;
  return Place(object, *canvas->gameObject(), CanvasArea(*canvas, screenWidth, screenHeight));
}

std::optional<Rect> ScreenRectOf(const GameObject& object, int screenWidth, int screenHeight) {
  const Canvas* canvas = Canvas::Of(object);
  if (canvas == nullptr) return std::nullopt;
  const Rect rect = Place(object, *canvas->gameObject(), CanvasArea(*canvas, screenWidth, screenHeight));
  return rect.Scaled(canvas->ScaleFactor(screenWidth, screenHeight));
}

std::optional<Rect> ScreenRectOf(const GameObject& object) {
  return ScreenRectOf(object, object.GetEngine().ScreenWidth(), object.GetEngine().ScreenHeight());
}

float CanvasScaleOf(const GameObject& object, int screenWidth, int screenHeight) {
  const Canvas* canvas = Canvas::Of(object);
  return canvas == nullptr ? 1.0f : canvas->ScaleFactor(screenWidth, screenHeight);
}

float CanvasScaleOf(const GameObject& object) {
  return CanvasScaleOf(object, object.GetEngine().ScreenWidth(), object.GetEngine().ScreenHeight());
}

namespace {

// Where an object's own scale and its parents' take a point in canvas units: p * s + t.
struct Scaling {
  float sx = 1;
  float sy = 1;
  float tx = 0;
  float ty = 0;
  Rect Apply(const Rect& r) const { return {r.x * sx + tx, r.y * sy + ty, r.width * sx, r.height * sy}; }
  // This scaling after `inner`.
  Scaling After(const Scaling& inner) const {
    // Expands s * (inner.s * p + inner.t) + t: scale 2, shift 10 after scale 3, shift 5 gives
    // scale 6, shift 20, so point 1 goes to 26.
    return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
  }
};

// The object's own scale, about its pivot (its rectangle's middle without one).
Scaling OwnScaling(const GameObject& o, const RectArea* area, const Rect& rect) {
  const Vec3 s = o.LocalScale();
  if (s.x == 1 && s.y == 1) return {};
  const Vec2 pivot = area != nullptr ? area->pivot : Vec2{0.5f, 0.5f};
  const float px = rect.x + pivot.x * rect.width;
  const float py = rect.y + pivot.y * rect.height;
  // This shift keeps the pivot in place: with the pivot at 100 and scale 0.5 it is 50, and 100 *
  // 0.5 + 50 is 100 again.
  return {s.x, s.y, px * (1 - s.x), py * (1 - s.y)};
}

struct Walk {
  const std::vector<PopupBase*>* open;
  int screenWidth;
  int screenHeight;
  std::vector<InterfaceNode>* out;

  bool IsOpenPopup(const GameObject& o) const {
    if (open == nullptr) return false;
    return std::any_of(open->begin(), open->end(), [&](const PopupBase* p) { return p->gameObject() == &o; });
  }

  // parentRect is the parent's rectangle in canvas units before any scale, which `scaling` (the
  // parents' scales) then applies; clip is in screen pixels.
  void Visit(const GameObject& o, const Rect& parentRect, std::optional<Rect> clip, float scale, bool faded,
             const PopupBase* popup, bool popupPass, const Scaling& scaling) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    // Skips the popup's whole subtree. Only VisitPopup passes popupPass as true, and children get
    // false, so an open popup nested in another also waits for its own turn.
    if (!popupPass && IsOpenPopup(o)) return;  // drawn after everything else
    const auto* area = o.GetComponent<RectArea>();
    // Children are laid out in this unscaled rectangle while the scales build up separately in
    // `own`; passing the scaled one down would apply the scales twice.
    const Rect rect = area == nullptr ? parentRect : area->PlaceIn(parentRect);
    const Scaling own = scaling.After(OwnScaling(o, area, rect));
    const Rect seen = own.Apply(rect).Scaled(scale);
    if (const auto* button = o.GetComponent<Button>(); button != nullptr && !button->interactable) faded = true;
    out->push_back({&o, seen, clip, scale, faded, popup, own.sy});
    // Narrowed only after the node is stored, so an object is cut by its ancestors' clips but not
    // by its own.
    if (area != nullptr && area->clipsChildren) clip = clip ? clip->Intersect(seen) : seen;
    for (const GameObject* child : o.Children()) Visit(*child, rect, clip, scale, faded, popup, false, own);
  }

  // The canvases among the roots and their descendants, in scene order.
  void VisitTree(const GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    if (o.GetComponent<Canvas>() != nullptr) {
      const auto* canvas = o.GetComponent<Canvas>();
      const float scale = canvas->ScaleFactor(screenWidth, screenHeight);
      Visit(o, CanvasArea(*canvas, screenWidth, screenHeight), std::nullopt, scale, false, nullptr, false, {});
      // Canvases further down were already visited as ordinary objects under this one; going on
      // would list them twice.
      return;
    }
    for (const GameObject* child : o.Children()) VisitTree(*child);
  }
};

// The rectangle, clip and fading a popup's object gets from the objects above it.
void VisitPopup(Walk& walk, const PopupBase& popup) {
  const GameObject& o = *popup.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroying()) return;
  const Canvas* canvas = Canvas::Of(o);
  if (canvas == nullptr) return;
  const float scale = canvas->ScaleFactor(walk.screenWidth, walk.screenHeight);
  const Rect canvasArea = CanvasArea(*canvas, walk.screenWidth, walk.screenHeight);
  const Rect parentRect = o.Parent() != nullptr && &o != canvas->gameObject()
                              ? Place(*o.Parent(), *canvas->gameObject(), canvasArea)
                              : canvasArea;
  std::optional<Rect> clip;
  bool faded = false;
  for (const GameObject* up = o.Parent(); up != nullptr; up = up->Parent()) {
    if (const auto* area = up->GetComponent<RectArea>(); area != nullptr && area->clipsChildren) {
      const Rect own = Place(*up, *canvas->gameObject(), canvasArea).Scaled(scale);
      clip = clip ? clip->Intersect(own) : own;
    }
    if (const auto* button = up->GetComponent<Button>(); button != nullptr && !button->interactable) faded = true;
    // Comes after the checks, so the canvas object's own clip and button still count.
    if (up == canvas->gameObject()) break;
  }
  walk.Visit(o, parentRect, clip, scale, faded, &popup, true, {});
}

}  // namespace

void CollectInterface(const Engine& engine, int screenWidth, int screenHeight, std::vector<InterfaceNode>& out) {
  out.clear();
  const PopupManager* popups = PopupManager::Instance();
  // Without a popup manager the open list is null, and popups are then walked in place like other
  // objects.
  Walk walk{popups != nullptr ? &popups->OpenPopups() : nullptr, screenWidth, screenHeight, &out};
  engine.ForEachRoot([&walk](const GameObject& root) { walk.VisitTree(root); });
  if (popups == nullptr) return;
  for (const PopupBase* popup : popups->OpenPopups()) {
    if (!popup->IsDestroying()) VisitPopup(walk, *popup);
  }
}

}  // namespace eng
