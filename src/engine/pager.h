#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

namespace eng {

class GameObject;
class ScrollView;

// Snaps a horizontal scroll view to whole pages. The pager lays one page slot per page side by side
// in the scroll view's content, each as wide as the viewport; the caller puts page objects into
// slots (a slot holds at most one page object; a page object stretches to fill its slot). A swipe
// moves at most one page: released past swipeThreshold of a page, or flicked faster than flickSpeed,
// it goes to the neighbouring page, otherwise back; then the content glides to the page over
// snapDuration (real time).
//
// Use, in this order:
//   1. The scene sets scrollView (its content is the pager's: anchors, size and children).
//   2. BuildSlots(pageCount) once the number of pages is known (again if it changes).
//   3. GoToPage(index) to open on a page: at once, clamped to the first or last page, no callback.
//   4. Place(pageObject, slot) for each page object; Slot(i) / IsSlotEmpty(i) tell what is where.
//   5. SetPageChangeCallback(f): f(page) runs once each time a swipe (or SnapToPage) makes another page
//      current, after CurrentPage() has changed and before the glide ends. A swipe that comes back to
//      the same page calls nothing.
// Allocates only in BuildSlots (the slot objects) and SetPageChangeCallback, never per frame.
class Pager : public Component {
 public:
  ScrollView* scrollView = nullptr;
  float snapDuration = 0.25f;
  float swipeThreshold = 0.2f;
  // Canvas units per second.
  float flickSpeed = 600;

  void BuildSlots(int pageCount);
  void GoToPage(int index);
  // Glides to a page (clamped); the callback runs when the page changes.
  void SnapToPage(int index);
  void NextPage() { SnapToPage(currentPage_ + 1); }
  void PreviousPage() { SnapToPage(currentPage_ - 1); }
  void SetPageChangeCallback(std::function<void(int page)> callback) { onPageChanged_ = std::move(callback); }
  // Moves the page object into slot `index` and stretches it over the slot; an index out of range does
  // nothing.
  void Place(GameObject* page, int index);

  int CurrentPage() const { return currentPage_; }
  int PageCount() const { return static_cast<int>(slots_.size()); }
  const std::vector<GameObject*>& Slots() const { return slots_; }
  GameObject* Slot(int index) const;
  // The page object in slot `index` (its first active or inactive child), or null.
  GameObject* PageIn(int index) const;
  bool IsSlotEmpty(int index) const { return PageIn(index) == nullptr; }
  bool IsSnapping() const { return snapping_; }
  // The width of one page, in canvas units: the viewport's.
  float PageWidth() const;

  void Awake() override;
  void Update() override;

 private:
  void LayoutContent();
  void SetContentX(float x);
  void StartSnap(int target);
  void OnEndDrag();
  float PageX(int index) const { return -static_cast<float>(index) * PageWidth(); }

  std::vector<GameObject*> slots_;
  std::function<void(int)> onPageChanged_;
  int currentPage_ = 0;
  bool snapping_ = false;
  float snapFrom_ = 0;
  float snapTime_ = 0;
  float laidWidth_ = -1;
  bool listening_ = false;
};

}  // namespace eng
