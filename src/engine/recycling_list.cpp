/*
 * Shows a long list with only as many views as the viewport needs. The scroll view's change event
 * calls Rebind, which works out the visible index range, moves views that left it from bound_ to
 * free_, and takes views from free_, or instantiates new ones, for indices that came in. Build and
 * Refresh size the content to the data first, then end in the same Rebind.
 */
#include "engine/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/engine.h"

namespace eng {

RecyclingListBase::RecyclingListBase(Template itemTemplate, RectArea* content, ScrollView* scrollView,
                                     float expandDuration)
    : template_(std::move(itemTemplate)), content_(content), scrollView_(scrollView), expandDuration_(expandDuration) {
  bound_.reserve(16);
  free_.reserve(16);
  if (scrollView != nullptr) {
    scrollView->vertical = true;
    scrollView->horizontal = false;
    listener_ = scrollView->onValueChanged.AddListener([this](Vec2) { Rebind(); });
  }
}

RecyclingListBase::~RecyclingListBase() {
  // The listener captures this, so it must not outlive the list; the scroll view may already be
  // gone, hence the check.
  if (ScrollView* view = scrollView_.Get()) view->onValueChanged.RemoveListener(listener_);
}

float RecyclingListBase::ItemHeight() const { return itemHeight > 0 ? itemHeight : measuredHeight_; }

GameObject* RecyclingListBase::ViewFor(size_t index) const {
  for (const Bound& b : bound_) {
    if (b.index == index) return b.view;
  }
  return nullptr;
}

void RecyclingListBase::SizeContent() {
  RectArea& content = *content_.Get();
  const size_t n = DataCount();
  float height = paddingTop + paddingBottom;
  // Spacing goes between items only: 3 items of height 50 with spacing 10 take 170, plus the
  // padding.
  if (n > 0) height += static_cast<float>(n) * ItemHeight() + static_cast<float>(n - 1) * spacing;
  content.anchorMin.y = 1;
  content.anchorMax.y = 1;
  content.pivot.y = 1;
  content.sizeDelta.y = height;
}

void RecyclingListBase::Place(GameObject& view, size_t index) const {
  auto* area = view.GetComponent<RectArea>();
  if (area == nullptr) return;
  const float h = ItemHeight();
  area->anchorMin.y = 1;
  area->anchorMax.y = 1;
  area->sizeDelta.y = h;
  const float top = paddingTop + static_cast<float>(index) * Step();
  // Converts the item's top edge into its pivot position, y pointing up. With top 130, height 50
  // and pivot 0.5 the result is -155.
  area->anchoredPosition.y = -top - (1 - area->pivot.y) * h;
}

// Fills the gap with the last entry, so order in bound_ is not kept. Callers loop from the end,
// where the entry moved in has already been checked.
void RecyclingListBase::Unbind(size_t boundPosition) {
  GameObject* view = bound_[boundPosition].view;
  bound_[boundPosition] = bound_.back();
  bound_.pop_back();
  RemovedView(*view);
  view->SetActive(false);
  free_.push_back(view);
}

void RecyclingListBase::Build() {
  if (!Alive()) {
    Log::Warning("[RecyclingList] Build without a content area or a scroll view.");
    return;
  }
  built_ = true;
  // The first view gives the item height the layout needs.
  if (ItemHeight() <= 0 && DataCount() > 0 && bound_.empty() && free_.empty()) {
    GameObject* view = content_->GetEngine().Instantiate(template_, content_->gameObject());
    if (view == nullptr) return;
    const auto* area = view->GetComponent<RectArea>();
    measuredHeight_ = area != nullptr ? area->height() : 0;
    InitializeView(*view, 0);
    view->SetActive(false);
    // The measured view goes to the free list, so Rebind uses it for the first item instead of
    // creating another.
    free_.push_back(view);
  }
  SizeContent();
  scrollView_->StopMovement();
  scrollView_->SetNormalizedPosition({0, 1});
  Rebind();
}

void RecyclingListBase::Refresh() {
  if (!Alive()) return;
  if (!built_) {
    Build();
    return;
  }
  SizeContent();
  // Within bounds again after the data shrank.
  scrollView_->SetContentPosition(content_->anchoredPosition);
  const size_t n = DataCount();
  for (size_t i = bound_.size(); i-- > 0;) {
    if (bound_[i].index >= n) Unbind(i);
  }
  // Rebind sets up only views that newly come into range, so those staying bound are given the
  // changed data here, after indices past the end are gone.
  for (const Bound& b : bound_) SetupView(*b.view, b.index);
  Rebind();
}

void RecyclingListBase::Rebind() {
  if (!built_ || !Alive()) return;
  const size_t n = DataCount();
  const float step = Step();
  // With first above last, every bound view counts as out of range and the binding loop does not
  // run.
  size_t first = 1;
  size_t last = 0;  // empty range unless set below
  if (n > 0 && step > 0) {
    // Item i covers [i * step, i * step + height) below the padding; in sight when that overlaps the
    // viewport's [offset, offset + view).
    const float offset = scrollView_->ScrollOffset().y - paddingTop;
    const float view = scrollView_->ViewRect().height;
    // Items that only touch an edge are left out. With height 50, step 60, offset 110 and view
    // 200, from is floor(60 / 60) + 1 = 2, since item 1 ends at 110, and to is ceil(310 / 60) - 1
    // = 5.
    const float from = std::floor((offset - ItemHeight()) / step) + 1;
    const float to = std::ceil((offset + view) / step) - 1;
    if (to >= 0 && from < static_cast<float>(n)) {
      first = static_cast<size_t>(std::max(0.0f, from));
      last = std::min(n - 1, static_cast<size_t>(to));
    }
  }
  // Unbinding comes before binding so that views scrolled out can be reused at once below.
  for (size_t i = bound_.size(); i-- > 0;) {
    if (bound_[i].index < first || bound_[i].index > last) Unbind(i);
  }
  for (size_t index = first; index <= last; ++index) {
    if (ViewFor(index) != nullptr) continue;
    GameObject* view = nullptr;
    if (!free_.empty()) {
      view = free_.back();
      free_.pop_back();
    } else {
      view = content_->GetEngine().Instantiate(template_, content_->gameObject());
      if (view == nullptr) return;
      InitializeView(*view, index);
    }
    Place(*view, index);
    view->SetActive(true);
    bound_.push_back({view, index});
    SetupView(*view, index);
  }
}

}  // namespace eng
