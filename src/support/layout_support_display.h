#pragma once

#include "engine/rect_area.h"
#include "engine/vec3.h"
#include "support/i_window_change_action.h"
#include "support/mono_handler.h"

namespace eng {
class ColumnLayout;
class GridLayout;
class LayoutElement;
class RowLayout;
}  // namespace eng

namespace exitrow {

enum class LayoutSupportType { LayoutElement = 0, HorizontalOrVerticalLayoutGroup = 1, GirdLayOutGroup = 2 };

struct LayoutValue {
  float minWidth = 0;
  float minHeight = 0;
  bool useDefaultValue = true;
  // The minimum sizes are fractions of rectTarget: its size divided by minWidth and minHeight.
  bool useRateRect = false;
};

struct HorizontalOrVerticalLayoutValue {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  float spacing = 0;
  bool useDefaultValue = true;
};

struct GridLayoutGroupValue {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  eng::Vec2 cellsize;
  eng::Vec2 spacing;
  bool useDefaultValue = true;
};

// The screen's ratio class, as LayoutSupportDisplay picks its values (r the screen ratio).
enum class RatioClass { Large2, Equal2, Normal, Tablet };
// Large2: r > 2; Equal2: r exactly 2; Normal: 1.5 < r < 2; Tablet: r ≤ 1.5.
RatioClass RatioClassOf(float ratio);

// Gives one layout part on its object (a layout element, a row or column layout, or a grid layout)
// one of four sets of values by the screen's ratio class, at start and at every screen-size change.
// A record marked useDefaultValue leaves the part's own values. The records start so marked, so a
// scene sets only the classes it changes.
class LayoutSupportDisplay : public MonoHandler, public IWindowChangeAction {
 public:
  // --- Scene settings.
  LayoutSupportType layoutSupportType = LayoutSupportType::LayoutElement;
  eng::RectArea* rectTarget = nullptr;
  LayoutValue layoutNormalRatio, layoutLarge2Ratio, layoutEqual2Ratio, layoutTabletRatio;
  HorizontalOrVerticalLayoutValue layoutGroupNormalRatio, layoutGroupLarge2Ratio, layoutGroupEqual2Ratio,
      layoutGroupTabletRatio;
  GridLayoutGroupValue gridLayoutGroupNormalRatio, gridLayoutGroupLarge2Ratio, gridLayoutGroupEqual2Ratio,
      gridLayoutGroupTabletRatio;
  // Set once rate-based sizes are in use: the values are applied again every frame.
  bool isUpdate = false;

  void Start() override;
  void Update() override;
  void WindowChangeStart() override { SetUp(); }
  void WindowChangeUpdate() override {}

  void SetUp();
  void SetUpLayoutElement(eng::LayoutElement& element, const LayoutValue& value);
  // A row or a column layout.
  void SetUpLayoutGroup(eng::RowLayout* row, eng::ColumnLayout* column, const HorizontalOrVerticalLayoutValue& value);
  void SetUpGridLayoutGroup(eng::GridLayout& grid, const GridLayoutGroupValue& value);
};

}  // namespace exitrow
