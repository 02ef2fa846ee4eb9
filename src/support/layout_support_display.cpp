/*
 * Sorts the screen ratio into a class, picks that class's record and writes it to the layout part
 * chosen by layoutSupportType. Start, a size-change notice and, with isUpdate set, each frame all
 * go through SetUp. It assigns values and does not add to them, so it can run any number of times.
 * New values take effect through a rebuild: the row, column or grid rebuilds itself, while a
 * layout element has its parent's group rebuilt.
 */
#include "support/layout_support_display.h"

#include "engine/game_object.h"
#include "engine/layout.h"
#include "support/multiple_window.h"
#include "support/ratio_resolution.h"

namespace exitrow {

// Tested from the largest down, so each test relies on the ones before it: 2.2 is Large2, 1.8 is
// Normal and 1.5 is Tablet. The exact comparison can succeed because 2 has an exact float form, as
// 2160 / 1080 shows.
RatioClass RatioClassOf(float ratio) {
  if (ratio > 2) return RatioClass::Large2;
  if (ratio == 2) return RatioClass::Equal2;
  if (ratio > 1.5f) return RatioClass::Normal;
  return RatioClass::Tablet;
}

namespace {

// The order of the arguments is not that of the enum, and as they share one type the compiler does
// not notice a swap. It returns a reference to one of them, so they must outlive its use; the
// callers pass fields.
template <typename T>
const T& ForClass(RatioClass c, const T& normal, const T& large2, const T& equal2, const T& tablet) {
  switch (c) {
    case RatioClass::Large2:
      return large2;
    case RatioClass::Equal2:
      return equal2;
    case RatioClass::Normal:
      return normal;
    case RatioClass::Tablet:
      break;
  }
  return tablet;
}

// The casts are needed because a braced list does not accept int variables where floats are
// expected.
eng::Padding PaddingOf(int left, int right, int top, int bottom) {
  return {static_cast<float>(left), static_cast<float>(right), static_cast<float>(top), static_cast<float>(bottom)};
}

}  // namespace

void LayoutSupportDisplay::Start() {
  if (MultipleWindow::instance != nullptr) MultipleWindow::instance->AddWindowChange(this);
  // Notices come only when the size changes, so the first values have to be applied here.
  SetUp();
}

void LayoutSupportDisplay::Update() {
  if (isUpdate) SetUp();
}

void LayoutSupportDisplay::SetUp() {
  const RatioClass ratioClass = RatioClassOf(RatioResolution::GetResolution());
  switch (layoutSupportType) {
    case LayoutSupportType::LayoutElement:
      if (auto* element = GetComponent<eng::LayoutElement>()) {
        SetUpLayoutElement(
            *element, ForClass(ratioClass, layoutNormalRatio, layoutLarge2Ratio, layoutEqual2Ratio, layoutTabletRatio));
      }
      break;
    case LayoutSupportType::HorizontalOrVerticalLayoutGroup:
      // Both kinds are looked up and either may be null; SetUpLayoutGroup skips the one that is
      // not there.
      SetUpLayoutGroup(GetComponent<eng::RowLayout>(), GetComponent<eng::ColumnLayout>(),
                       ForClass(ratioClass, layoutGroupNormalRatio, layoutGroupLarge2Ratio, layoutGroupEqual2Ratio,
                                layoutGroupTabletRatio));
      break;
    case LayoutSupportType::GirdLayOutGroup:
      if (auto* grid = GetComponent<eng::GridLayout>()) {
        SetUpGridLayoutGroup(*grid, ForClass(ratioClass, gridLayoutGroupNormalRatio, gridLayoutGroupLarge2Ratio,
                                             gridLayoutGroupEqual2Ratio, gridLayoutGroupTabletRatio));
      }
      break;
  }
}

void LayoutSupportDisplay::SetUpLayoutElement(eng::LayoutElement& element, const LayoutValue& value) {
  if (value.useDefaultValue) return;
  // Kept from before the writes, to tell below whether anything has changed.
  const eng::Vec2 before{element.minWidth, element.minHeight};
  if (value.useRateRect) {
    // From here on Update applies the values every frame, so the element follows rectTarget even
    // when its size changes without a change of the screen.
    isUpdate = true;
    const float height = rectTarget != nullptr ? rectTarget->height() : 0;
    const float width = rectTarget != nullptr ? rectTarget->width() : 0;
    // The setting is a divisor: a target 400 high with minHeight 4 gives 100. A 0 counts as 1 and
    // gives the full 400; without a target the size is 0.
    element.minHeight = height / (value.minHeight == 0 ? 1 : value.minHeight);
    element.minWidth = width / (value.minWidth == 0 ? 1 : value.minWidth);
  } else {
    element.minHeight = value.minHeight;
    element.minWidth = value.minWidth;
  }
  // The layout that places this element follows at once; unchanged sizes cost nothing per frame.
  if (before == eng::Vec2{element.minWidth, element.minHeight}) return;
  // The size of an element matters to the group that places it, so the parent is rebuilt; without
  // a parent or a group there is nothing to do.
  if (eng::GameObject* parent = element.gameObject()->Parent()) {
    if (auto* group = parent->GetComponent<eng::LayoutGroup>()) group->Rebuild();
  }
}

void LayoutSupportDisplay::SetUpLayoutGroup(eng::RowLayout* row, eng::ColumnLayout* column,
                                            const HorizontalOrVerticalLayoutValue& value) {
  if (value.useDefaultValue) return;
  const eng::Padding padding = PaddingOf(value.left, value.right, value.top, value.bottom);
  if (row != nullptr) {
    row->padding = padding;
    row->spacing = value.spacing;
    row->Rebuild();
  }
  if (column != nullptr) {
    column->padding = padding;
    column->spacing = value.spacing;
    column->Rebuild();
  }
}

// All values are in place before the one rebuild, so the cells are not laid out with a mix of old
// and new settings.
void LayoutSupportDisplay::SetUpGridLayoutGroup(eng::GridLayout& grid, const GridLayoutGroupValue& value) {
  if (value.useDefaultValue) return;
  grid.padding = PaddingOf(value.left, value.right, value.top, value.bottom);
  grid.spacing = value.spacing;
  grid.cellSize = value.cellsize;
  grid.Rebuild();
}

}  // namespace exitrow
