#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/rect_area.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"

namespace eng {

// The item views of a recycling list derive from this for their data type and override what they
// need. The list calls, on the component it finds on the view's root object:
//   Initialize(data)        once, when the view is created (for the first data object it shows);
//   Setup(data, isExpanded) each time the view is bound to a data object, and again on Refresh;
//   Collapsed()             when an expanded item collapses (items of this list never expand, so
//                           isExpanded is always false and Collapsed is never called);
//   Removed()               when the view leaves its data object: scrolled out of sight (the view goes
//                           back to the pool) or its data object is no longer in the list.
template <typename T>
class RecyclingListItem : public Component {
 public:
  virtual void Initialize(T& /*dataObject*/) {}
  virtual void Setup(T& /*dataObject*/, bool /*isExpanded*/) {}
  virtual void Collapsed() {}
  virtual void Removed() {}
};

// A vertical list over a data list that creates only the item views in sight and binds them to data
// as the player scrolls: a view scrolled out of sight is unbound and reused for the data object that
// comes into sight. Items are stacked from the top of `content`, one item height apart (the template
// view's height, or itemHeight when set) plus spacing. The list owns the content's height and its
// vertical anchoring (top edge, pivot at the top); the scroll view scrolls it vertically.
//
// Use, in this order:
//   1. make:    auto list = std::make_unique<eng::RecyclingList<Mode>>(modes, itemTemplate, content,
//               scrollView, expandDuration);   (the data vector is read through the reference, so it
//               must outlive the list; its size is read again on Refresh)
//   2. build:   list->Build();     sizes the content, scrolls to the top, binds the views in sight
//   3. refresh: list->Refresh();   re-reads the data count and calls Setup again on every view in
//               sight, with its data object (e.g. when the screen is shown again)
// Scrolling needs no call: the list follows the scroll view. Call Rebind() after the viewport
// changes height. Views are created only when the pool has none free; once the pool is warm,
// scrolling allocates nothing. The list is a plain object owned by its screen; destroying it leaves
// the views in place.
class RecyclingListBase {
 public:
  RecyclingListBase(Template itemTemplate, RectArea* content, ScrollView* scrollView, float expandDuration);
  virtual ~RecyclingListBase();
  RecyclingListBase(const RecyclingListBase&) = delete;
  RecyclingListBase& operator=(const RecyclingListBase&) = delete;

  float spacing = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  // 0: the height of the first view created from the template.
  float itemHeight = 0;

  void Build();
  void Refresh();
  void Rebind();

  float ExpandDuration() const { return expandDuration_; }
  bool IsBuilt() const { return built_; }
  // The view bound to data index `index`, or null when that item is out of sight.
  GameObject* ViewFor(size_t index) const;
  // Views created so far (bound and pooled).
  size_t CreatedViews() const { return bound_.size() + free_.size(); }
  size_t BoundViews() const { return bound_.size(); }

 protected:
  virtual size_t DataCount() const = 0;
  virtual void InitializeView(GameObject& view, size_t index) = 0;
  virtual void SetupView(GameObject& view, size_t index) = 0;
  virtual void RemovedView(GameObject& view) = 0;

 private:
  struct Bound {
    GameObject* view;
    size_t index;
  };
  bool Alive() const { return content_ && scrollView_; }
  float Step() const { return ItemHeight() + spacing; }
  float ItemHeight() const;
  void SizeContent();
  void Place(GameObject& view, size_t index) const;
  void Unbind(size_t boundPosition);

  Template template_;
  Ref<RectArea> content_;
  Ref<ScrollView> scrollView_;
  float expandDuration_;
  float measuredHeight_ = 0;
  Signal<Vec2>::ListenerId listener_ = 0;
  std::vector<Bound> bound_;
  std::vector<GameObject*> free_;
  bool built_ = false;
};

template <typename T>
class RecyclingList : public RecyclingListBase {
 public:
  RecyclingList(std::vector<T>& data, Template itemTemplate, RectArea* content, ScrollView* scrollView,
                float expandDuration = 0.5f)
      : RecyclingListBase(std::move(itemTemplate), content, scrollView, expandDuration), data_(data) {}
  ~RecyclingList() override = default;

  // The item component of a view (null for a view without one).
  static RecyclingListItem<T>* ItemOf(const GameObject& view) { return view.GetComponent<RecyclingListItem<T>>(); }

 protected:
  size_t DataCount() const override { return data_.size(); }
  void InitializeView(GameObject& view, size_t index) override {
    if (auto* item = ItemOf(view)) item->Initialize(data_[index]);
  }
  void SetupView(GameObject& view, size_t index) override {
    if (auto* item = ItemOf(view)) item->Setup(data_[index], false);
  }
  void RemovedView(GameObject& view) override {
    if (auto* item = ItemOf(view)) item->Removed();
  }

 private:
  std::vector<T>& data_;
};

}  // namespace eng
