/*
 * Measures the children of a row, column or grid and writes their rectangles. Rebuild first grows
 * the layout's own rectangle if fitContent is set, then hands the inner size to Arrange. Rows and
 * columns share LinePreferredSize and ArrangeLine, told apart by an axis index (0 for x, 1 for y),
 * while the grid uses fixed cells. Measuring recurses into nested layouts through PreferredSize,
 * but arranging does not: RebuildLayoutImmediate walks the tree for that, top down.
 */
#include "engine/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/rect_area.h"

namespace eng {

namespace {
// Tests the child's own active flag, not its ancestors', so a layout under a hidden parent still
// measures its children. A disabled LayoutElement counts as absent, and its ignoreLayout has no
// effect.
bool Placed(const GameObject& o) {
  if (!o.activeSelf() || o.IsDestroying() || o.GetComponent<RectArea>() == nullptr) return false;
  const auto* element = o.GetComponent<LayoutElement>();
  return element == nullptr || !element->enabled() || !element->ignoreLayout;
}

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

std::vector<RectArea*> LayoutGroup::PlacedChildren() const {
  std::vector<RectArea*> placed;
  for (const GameObject* child : gameObject()->Children()) {
    if (Placed(*child)) placed.push_back(child->GetComponent<RectArea>());
  }
  return placed;
}

// Later sources override earlier ones: current size, then an enabled nested layout, then an
// enabled LayoutElement, axis by axis. The minimum comes last, so a preferred width of 50 with a
// minimum of 60 gives 60.
Vec2 LayoutGroup::PreferredOf(const RectArea& child) {
  Vec2 size = child.Size();
  if (const auto* nested = child.GetComponent<LayoutGroup>(); nested != nullptr && nested->enabled()) {
    size = nested->PreferredSize();
  }
  if (const auto* element = child.GetComponent<LayoutElement>(); element != nullptr && element->enabled()) {
    if (element->preferredWidth >= 0) size.x = element->preferredWidth;
    if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    size.x = std::max(size.x, element->minWidth);
    size.y = std::max(size.y, element->minHeight);
  }
  return size;
}

Vec2 LayoutGroup::FlexibleOf(const RectArea& child) {
  const auto* element = child.GetComponent<LayoutElement>();
  if (element == nullptr || !element->enabled()) return {};
  // A negative share counts as none, so it cannot shrink a child or distort the total that
  // ArrangeLine divides by.
  return {std::max(0.0f, element->flexibleWidth), std::max(0.0f, element->flexibleHeight)};
}

Vec2 LayoutGroup::BaseSizeOf(const RectArea& child, bool controlWidth, bool controlHeight) {
  const Vec2 own = child.Size();
  if (!controlWidth && !controlHeight) return own;
  const Vec2 preferred = PreferredOf(child);
  return {controlWidth ? preferred.x : own.x, controlHeight ? preferred.y : own.y};
}

void LayoutGroup::SetChild(RectArea& child, float x, float y, Vec2 size) {
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // Turns a top-left corner with y downward into a pivot position with y upward. A 100 by 40 child
  // with a centred pivot at x 10, y 20 gets (60, -40).
  child.anchoredPosition = {x + child.pivot.x * size.x, -y - (1 - child.pivot.y) * size.y};
}

Vec2 LayoutGroup::InnerSize() const {
  const auto* area = GetComponent<RectArea>();
  const Vec2 size = area != nullptr ? area->Size() : Vec2{};
  return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

void LayoutGroup::Rebuild() {
  auto* area = GetComponent<RectArea>();
  if (area == nullptr) return;
  // Must come before InnerSize is read below, so that the children are arranged in the grown
  // rectangle.
  if (fitContent) {
    const int axis = GrowAxis();
    area->SetSizeWithCurrentAnchors(axis, Axis(PreferredSize(), axis));
  }
  Arrange(InnerSize());
}

// --- Row and column.

Vec2 LayoutGroup::LinePreferredSize(int axis, float spacing, bool controlWidth, bool controlHeight) const {
  float main = 0;
  float cross = 0;
  const std::vector<RectArea*> children = PlacedChildren();
  const size_t n = children.size();
  for (const RectArea* child : children) {
    const Vec2 size = BaseSizeOf(*child, controlWidth, controlHeight);
    main += Axis(size, axis);
    cross = std::max(cross, Axis(size, 1 - axis));
  }
  // The guard matters because n is unsigned: with no children, n - 1 would wrap to a huge number
  // of gaps.
  if (n > 1) main += spacing * static_cast<float>(n - 1);
  const Vec2 content = axis == 0 ? Vec2{main, cross} : Vec2{cross, main};
  return {content.x + padding.left + padding.right, content.y + padding.top + padding.bottom};
}

void LayoutGroup::ArrangeLine(int axis, float spacing, bool controlWidth, bool controlHeight, Vec2 inner) {
  const std::vector<RectArea*> children = PlacedChildren();
  const size_t n = children.size();
  if (n == 0) return;
  const int cross = 1 - axis;
  const bool controlMain = axis == 0 ? controlWidth : controlHeight;
  const bool controlCross = axis == 0 ? controlHeight : controlWidth;
  // Offsets run from the top-left corner: x rightward, y downward; alignment y counts upward.
  const Vec2 start{padding.left, padding.top};
  const Vec2 align{childAlignment.x, 1 - childAlignment.y};
  // The cross size first: a child that is itself a layout needs its width to know its height.
  if (controlCross) {
    for (RectArea* child : children) {
      const Vec2 own = child->Size();
      // The main size stays as it was for now; the final loop below sets position and both sizes.
      SetChild(*child, 0, 0, axis == 0 ? Vec2{own.x, inner.y} : Vec2{inner.x, own.y});
    }
  }
  float used = spacing * static_cast<float>(n - 1);
  float flexTotal = 0;
  for (const RectArea* child : children) {
    used += Axis(BaseSizeOf(*child, controlWidth, controlHeight), axis);
    flexTotal += Axis(FlexibleOf(*child), axis);
  }
  const float spare = Axis(inner, axis) - used;
  // Spare room is shared only if this layout controls the main axis and some child asks for a
  // share; otherwise it goes to alignment.
  const bool share = controlMain && flexTotal > 0 && spare > 0;
  // When the children overflow, spare is negative and counts as 0 here, so they start at the
  // padding and run past the far edge.
  float pos = Axis(start, axis) + (share ? 0 : std::max(0.0f, spare) * Axis(align, axis));
  for (RectArea* child : children) {
    const Vec2 base = BaseSizeOf(*child, controlWidth, controlHeight);
    float mainSize = Axis(base, axis);
    // For an inner width of 300, two children of 100 and a spacing of 10, spare is 90; shares of 1
    // and 2 give widths of 130 and 160, which fill the row exactly.
    if (share) mainSize += spare * Axis(FlexibleOf(*child), axis) / flexTotal;
    const float crossSize = controlCross ? Axis(inner, cross) : Axis(base, cross);
    const float crossPos = Axis(start, cross) + std::max(0.0f, Axis(inner, cross) - crossSize) * Axis(align, cross);
    if (axis == 0) {
      SetChild(*child, pos, crossPos, {mainSize, crossSize});
    } else {
      SetChild(*child, crossPos, pos, {crossSize, mainSize});
    }
    pos += mainSize + spacing;
  }
}

Vec2 RowLayout::PreferredSize() const { return LinePreferredSize(0, spacing, controlChildWidth, controlChildHeight); }

void RowLayout::Arrange(Vec2 inner) { ArrangeLine(0, spacing, controlChildWidth, controlChildHeight, inner); }

Vec2 ColumnLayout::PreferredSize() const {
  return LinePreferredSize(1, spacing, controlChildWidth, controlChildHeight);
}

void ColumnLayout::Arrange(Vec2 inner) { ArrangeLine(1, spacing, controlChildWidth, controlChildHeight, inner); }

// --- Grid.

int GridLayout::Columns() const {
  if (columnCount > 0) return columnCount;
  const float inner = InnerSize().x;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // n columns need n cells but only n - 1 gaps, so one gap is added before dividing: inner 320,
  // cell 100 and gap 10 give 330 / 110 = 3. The small addend keeps a quotient rounded just under a
  // whole number from losing a column.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
}

Vec2 GridLayout::PreferredSize() const {
  const size_t n = PlacedChildren().size();
  const auto columns = static_cast<size_t>(Columns());
  const size_t used = std::min(n, columns);
  // Rounds up, so 7 children in 3 columns take 3 rows. Columns() returns at least 1, so the
  // division is defined.
  const size_t rows = n == 0 ? 0 : (n + columns - 1) / columns;
  const auto span = [](size_t count, float cell, float gap) {
    return count == 0 ? 0.0f : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
  };
  return {span(used, cellSize.x, spacing.x) + padding.left + padding.right,
          span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayout::Arrange(Vec2 inner) {
  const std::vector<RectArea*> children = PlacedChildren();
  const size_t n = children.size();
  if (n == 0) return;
  const auto columns = static_cast<size_t>(Columns());
  // Alignment moves the block of cells as a whole; a last row that is not full still starts at the
  // block's left edge.
  const Vec2 block = PreferredSize() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  const float left = padding.left + std::max(0.0f, inner.x - block.x) * childAlignment.x;
  const float top = padding.top + std::max(0.0f, inner.y - block.y) * (1 - childAlignment.y);
  for (size_t i = 0; i < n; ++i) {
    const size_t row = i / columns;
    const size_t column = i % columns;
    SetChild(*children[i], left + static_cast<float>(column) * (cellSize.x + spacing.x),
             top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

// An inactive object ends the walk for its whole subtree, whereas a disabled layout is only
// skipped itself and its children are still visited.
void RebuildLayoutImmediate(GameObject& root) {
  if (!root.activeInHierarchy() || root.IsDestroying()) return;
  for (const auto& c : root.Components()) {
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group != nullptr && group->IsActiveAndEnabled()) {
      group->Rebuild();
    }
  }
  for (GameObject* child : root.Children()) RebuildLayoutImmediate(*child);
}

}  // namespace eng
