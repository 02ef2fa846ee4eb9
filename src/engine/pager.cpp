/*
 * Keeps a row of equal page slots in a scroll view's content and shifts that content so that one
 * page fills the viewport. BuildSlots matches the slots to the page count and hooks the drag
 * events; OnEndDrag then picks a target, StartSnap records where the glide begins and Update
 * carries it out frame by frame. Content x is 0 for page 0 and falls by one page width per page,
 * so the slots are laid out again when the viewport's width differs from laidWidth_.
 */
#include "engine/pager.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/rect_area.h"
#include "engine/scroll_view.h"

namespace eng {

void Pager::Awake() { slots_.reserve(16); }

GameObject* Pager::Slot(int index) const {
  return index >= 0 && index < PageCount() ? slots_[static_cast<size_t>(index)] : nullptr;
}

GameObject* Pager::PageIn(int index) const {
  const GameObject* slot = Slot(index);
  if (slot == nullptr) return nullptr;
  for (GameObject* child : slot->Children()) {
    // A page being destroyed can still be listed as a child; skipping it lets the slot count as
    // empty at once.
    if (!child->IsDestroying()) return child;
  }
  return nullptr;
}

float Pager::PageWidth() const { return scrollView != nullptr ? scrollView->ViewRect().width : 0; }

void Pager::BuildSlots(int pageCount) {
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  // BuildSlots may run again for a new page count; the flag keeps the drag listeners from being
  // added twice.
  if (!listening_) {
    listening_ = true;
    scrollView->onBeginDrag.AddListener(*this, [this] { snapping_ = false; });
    scrollView->onEndDrag.AddListener(*this, [this] { OnEndDrag(); });
  }
  scrollView->horizontal = true;
  scrollView->vertical = false;
  scrollView->inertia = false;
  pageCount = std::max(0, pageCount);
  GameObject* content = scrollView->content->gameObject();
  // Slots beyond the new count go; page objects in them go with them (the caller placed them).
  while (PageCount() > pageCount) {
    GetEngine().Destroy(slots_.back());
    slots_.pop_back();
  }
  while (PageCount() < pageCount) {
    GameObject* slot = GetEngine().CreateObject("Page " + std::to_string(PageCount()), content);
    slot->AddComponent<RectArea>();
    slot->ReserveChildren(1);
    slots_.push_back(slot);
  }
  laidWidth_ = -1;
  LayoutContent();
  // Clamps the current page to the new count: from index 4 of five pages, a rebuild with three
  // lands on index 2.
  GoToPage(currentPage_);
}

void Pager::LayoutContent() {
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  const float width = PageWidth();
  laidWidth_ = width;
  RectArea& content = *scrollView->content;
  content.anchorMin = {0, 0};
  content.anchorMax = {0, 1};
  content.pivot = {0, 0.5f};
  content.sizeDelta = {width * static_cast<float>(PageCount()), 0};
  const auto n = static_cast<float>(std::max(1, PageCount()));
  for (int i = 0; i < PageCount(); ++i) {
    auto* area = slots_[static_cast<size_t>(i)]->GetComponent<RectArea>();
    area->Stretch();
    // With four pages and a 400-unit viewport the content is 1600 wide; slot 1 gets anchors 0.25
    // to 0.5 and so covers 400 to 800.
    area->anchorMin.x = static_cast<float>(i) / n;
    area->anchorMax.x = static_cast<float>(i + 1) / n;
  }
}

void Pager::Place(GameObject* page, int index) {
  GameObject* slot = Slot(index);
  if (page == nullptr || slot == nullptr) return;
  page->SetParent(slot, false);
  auto* area = page->GetComponent<RectArea>();
  if (area == nullptr) area = page->AddComponent<RectArea>();
  area->Stretch();
}

void Pager::SetContentX(float x) {
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  scrollView->SetContentPosition({x, scrollView->content->anchoredPosition.y});
}

void Pager::GoToPage(int index) {
  currentPage_ = std::clamp(index, 0, std::max(0, PageCount() - 1));
  snapping_ = false;
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  scrollView->StopMovement();
  if (PageWidth() != laidWidth_) LayoutContent();
  SetContentX(PageX(currentPage_));
}

void Pager::SnapToPage(int index) {
  // std::clamp needs a lower bound no greater than the upper, so an empty pager must leave first.
  if (PageCount() == 0) return;
  StartSnap(std::clamp(index, 0, PageCount() - 1));
}

void Pager::StartSnap(int target) {
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  snapFrom_ = scrollView->content->anchoredPosition.x;
  snapTime_ = 0;
  snapping_ = true;
  // The glide is already set up here, so a page that stays current still glides back, and a
  // callback that calls GoToPage can cancel the glide.
  if (target == currentPage_) return;
  currentPage_ = target;
  if (onPageChanged_) onPageChanged_(currentPage_);
}

void Pager::OnEndDrag() {
  const float width = PageWidth();
  if (width <= 0 || PageCount() == 0) return;
  // Pages moved from the current one: at width 400 on page 1, content x -500 gives 1.25 - 1 =
  // 0.25, past the default threshold of 0.2, so page 2 is next.
  const float moved = -scrollView->content->anchoredPosition.x / width - static_cast<float>(currentPage_);
  const float speed = scrollView->velocity().x;
  int target = currentPage_;
  if (moved > swipeThreshold || speed < -flickSpeed) {
    target = currentPage_ + 1;
  } else if (moved < -swipeThreshold || speed > flickSpeed) {
    target = currentPage_ - 1;
  }
  StartSnap(std::clamp(target, 0, PageCount() - 1));
}

void Pager::Update() {
  if (scrollView == nullptr || scrollView->content == nullptr) return;
  // The viewport changed width (a new screen size): pages follow it.
  if (PageWidth() != laidWidth_) {
    LayoutContent();
    if (!scrollView->IsDragging() && !snapping_) SetContentX(PageX(currentPage_));
  }
  if (!snapping_) return;
  snapTime_ += GetEngine().UnscaledDeltaTime();
  const float t = snapDuration > 0 ? std::min(1.0f, snapTime_ / snapDuration) : 1.0f;
  // Fast at first, then slowing: half the time gives 1 - 0.125 = 0.875 of the way. The end point
  // is computed afresh each frame, so a width change during the glide still ends on the page.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  SetContentX(snapFrom_ + (PageX(currentPage_) - snapFrom_) * eased);
  if (t >= 1) snapping_ = false;
}

}  // namespace eng
