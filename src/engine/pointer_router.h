#pragma once

#include <vector>

#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/pointer_events.h"

namespace eng {

class GameObject;
class Image;

// Routes the primary pointer to the interface widgets (buttons, toggles, sliders, scroll views,
// pagers). Put one in the scene, created before the components that read the pointer themselves (the
// board), so that it routes first in every frame.
//
// A press reaches the topmost raycast target under the pointer: the last enabled Image with
// raycastTarget in drawing order (engine/canvas.h, CollectInterface) whose rectangle holds the point,
// inside the clip of its viewports. While a popup is open, only the top popup's objects can be hit:
// a press anywhere else reaches nothing. From the object hit, each role goes to the nearest object
// upward that plays it:
//   - PointerDownHandler: OnPointerDown at once, OnPointerUp at the release;
//   - PointerClickHandler: OnPointerClick at the release when the release hits the same widget and no
//     drag began;
//   - DragHandler: once the pointer has moved more than dragThresholdPixels from the press,
//     OnBeginDrag, then OnDrag in each frame it moves, OnEndDrag at the release.
// A widget decides itself what a press does: a button that is not interactable takes the press and
// ignores it, so what lies beneath is not pressed either. A press and release reported between the
// same two frames count as a click. Widgets destroyed mid-press are dropped.
class PointerRouter : public Component {
 public:
  // The router created first and still alive.
  static PointerRouter* Instance() { return instance_; }

  float dragThresholdPixels = 10;

  // The object a press at that screen point would hit, or null.
  const GameObject* HitTest(Vec2 screen);
  // True from a press that hit the interface, or came while a popup was open, until the frame after
  // its release: the board leaves that press alone.
  bool PressTaken() const { return pressTaken_; }
  bool IsDragging() const { return dragging_; }
  // The object whose click the held press would make (a button under the finger), while the press is
  // held and has not become a drag; null otherwise. The host draws it pressed.
  const GameObject* HeldClickObject() const;

  void Awake() override;
  void Update() override;
  ~PointerRouter() override;

 private:
  template <typename Role>
  struct Target {
    Ref<Component> owner;
    Role* role = nullptr;
    Role* Get() const { return owner ? role : nullptr; }
  };
  template <typename Role>
  static Target<Role> Find(const GameObject* hit);

  void Press(Vec2 at);
  void Move(Vec2 at);
  void Release(Vec2 at);
  PointerEvent Event(Vec2 at);

  static inline PointerRouter* instance_ = nullptr;
  std::vector<InterfaceNode> nodes_;
  Target<PointerDownHandler> down_;
  Target<PointerClickHandler> click_;
  Target<DragHandler> drag_;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  float canvasScale_ = 1;
  bool held_ = false;
  bool dragging_ = false;
  bool pressTaken_ = false;
};

}  // namespace eng
