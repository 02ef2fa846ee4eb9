/*
 * Turns each frame's primary pointer state into calls on interface widgets. Update feeds the
 * position through Press, Move and Release; Press picks a target for each role, and the later
 * steps talk to those targets until Release clears them. HitTest also leaves the scale of the
 * canvas it hit in canvasScale_, which Event copies into what the widgets receive.
 */
#include "engine/pointer_router.h"

#include <cmath>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/popup_manager.h"

namespace eng {

void PointerRouter::Awake() {
  if (instance_ != nullptr && instance_ != this) {
    Log::Warning("[SingletonComponent] Instance already set for type PointerRouter");
    return;
  }
  instance_ = this;
  nodes_.reserve(256);
}

PointerRouter::~PointerRouter() {
  if (instance_ == this) instance_ = nullptr;
}

const GameObject* PointerRouter::HitTest(Vec2 screen) {
  const Engine& engine = GetEngine();
  CollectInterface(engine, engine.ScreenWidth(), engine.ScreenHeight(), nodes_);
  const PopupManager* popups = PopupManager::Instance();
  const PopupBase* top = popups != nullptr ? popups->Top() : nullptr;
  // Nodes come in drawing order, so walking backwards meets the topmost first. A node that fails a
  // check does not block the ones beneath it.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (top != nullptr && it->popup != top) continue;
    const auto* image = it->object->GetComponent<Image>();
    if (image == nullptr || !image->enabled() || !image->raycastTarget) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    if (!it->screenRect.Contains(screen)) continue;
    canvasScale_ = it->canvasScale;
    return it->object;
  }
  return nullptr;
}

// Pairs the cast role pointer with a Ref to its component, because the role pointer alone cannot
// tell that the component has been destroyed.
template <typename Role>
PointerRouter::Target<Role> PointerRouter::Find(const GameObject* hit) {
  for (const GameObject* o = hit; o != nullptr; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* role = dynamic_cast<Role*>(c.get())) return {Ref<Component>(c.get()), role};
    }
  }
  return {};
}

PointerEvent PointerRouter::Event(Vec2 at) {
  PointerEvent event;
  event.position = at;
  event.pressPosition = pressPosition_;
  event.delta = at - lastPosition_;
  event.canvasScale = canvasScale_;
  event.deltaTime = GetEngine().UnscaledDeltaTime();
  return event;
}

const GameObject* PointerRouter::HeldClickObject() const {
  if (!held_ || dragging_ || click_.Get() == nullptr) return nullptr;
  return click_.owner->gameObject();
}

void PointerRouter::Press(Vec2 at) {
  // A press while one is still held first finishes the old one at its last position, so its
  // widgets get their up or end-drag call.
  if (held_) Release(lastPosition_);
  held_ = true;
  dragging_ = false;
  pressPosition_ = at;
  lastPosition_ = at;
  const GameObject* hit = HitTest(at);
  const PopupManager* popups = PopupManager::Instance();
  pressTaken_ = hit != nullptr || (popups != nullptr && popups->Top() != nullptr);
  down_ = Find<PointerDownHandler>(hit);
  click_ = Find<PointerClickHandler>(hit);
  drag_ = Find<DragHandler>(hit);
  if (PointerDownHandler* down = down_.Get()) down->OnPointerDown(Event(at));
}

void PointerRouter::Move(Vec2 at) {
  if (at == lastPosition_) return;
  if (!dragging_) {
    const Vec2 moved = at - pressPosition_;
    // lastPosition_ stays at the press until a drag begins, so no movement is lost. With a
    // threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and no drag;
    // at (112, 116) the drag begins and its first OnDrag carries the whole (12, 16).
    if (std::hypot(moved.x, moved.y) <= dragThresholdPixels) return;
    DragHandler* drag = drag_.Get();
    if (drag == nullptr) return;
    dragging_ = true;
    click_ = {};
    PointerEvent begin = Event(at);
    begin.delta = {};
    drag->OnBeginDrag(begin);
  }
  if (DragHandler* drag = drag_.Get()) drag->OnDrag(Event(at));
  lastPosition_ = at;
}

void PointerRouter::Release(Vec2 at) {
  if (!held_) return;
  Move(at);
  held_ = false;
  // Built before the hit test below, which may overwrite canvasScale_ with another canvas's scale.
  const PointerEvent event = Event(at);
  if (dragging_) {
    dragging_ = false;
    if (DragHandler* drag = drag_.Get()) drag->OnEndDrag(event);
  }
  if (PointerDownHandler* down = down_.Get()) down->OnPointerUp(event);
  if (PointerClickHandler* click = click_.Get()) {
    // Compares the role found, not the object hit, so releasing over a different child of the same
    // widget still clicks.
    if (Find<PointerClickHandler>(HitTest(at)).role == click) click->OnPointerClick(event);
  }
  down_ = {};
  click_ = {};
  drag_ = {};
}

void PointerRouter::Update() {
  const Input& input = GetEngine().GetInput();
  const Vec2 at = input.pointerPosition();
  // A press taken in the last frame stays taken through it, for the readers that come after.
  if (!held_) pressTaken_ = false;
  if (input.GetPrimaryDown()) Press(at);
  if (held_) Move(at);
  if (input.GetPrimaryUp()) Release(at);
}

}  // namespace eng
