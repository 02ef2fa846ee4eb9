#pragma once

#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/vec3.h"

namespace eng {

class GameObject;
class RectArea;

// Inner margins of a layout, in canvas units.
struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// What a child tells the layout that places it. Without one, a child's preferred size is its current
// size (or, when it is itself a layout, the size its own children need).
class LayoutElement : public Component {
 public:
  // Left out of its parent's layout (placed by hand).
  bool ignoreLayout = false;
  // Negative: not set. A minimum wins over a smaller preferred size.
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  // Shares of the spare room along a row (width) or a column (height), for a layout that controls its
  // children's size on that axis.
  float flexibleWidth = 0;
  float flexibleHeight = 0;
};

// Base of the row, column and grid layouts: each places its object's active children that have a
// RectArea and are not ignoreLayout, inside its own rectangle less the padding, top-left first. A
// placed child is anchored at the top-left corner of the layout (anchors and anchoredPosition are the
// layout's to set; its pivot stays). Rebuild places them now; RebuildLayoutImmediate (below) does a
// whole tree. A layout also rebuilds when it becomes enabled. Nothing is rebuilt per frame: after
// adding, removing, showing or hiding children, call Rebuild or RebuildLayoutImmediate.
class LayoutGroup : public Component {
 public:
  Padding padding;
  // Where the children sit in spare room, as fractions: (0, 1) top-left, (0.5, 0.5) centre.
  Vec2 childAlignment{0, 1};
  // Resizes the layout's own rectangle to what its children need along its growing axis (width for a
  // row, height for a column or a grid): the content of a scroll view.
  bool fitContent = false;

  void Rebuild();
  // The size the children need, padding included, in canvas units.
  virtual Vec2 PreferredSize() const = 0;

  void OnEnable() override { Rebuild(); }

 protected:
  // Places the children inside `inner` (width and height of the inner area, in canvas units).
  virtual void Arrange(Vec2 inner) = 0;
  // 0: the layout grows in width (fitContent), 1: in height.
  virtual int GrowAxis() const { return 1; }
  // The children this layout places, in order.
  std::vector<RectArea*> PlacedChildren() const;
  // A child's preferred size (LayoutElement, nested layout, or current size) and flexible share.
  static Vec2 PreferredOf(const RectArea& child);
  static Vec2 FlexibleOf(const RectArea& child);
  // The size a child is laid out with before spare room: preferred on a controlled axis, its own
  // otherwise.
  static Vec2 BaseSizeOf(const RectArea& child, bool controlWidth, bool controlHeight);
  Vec2 InnerSize() const;
  // The row (axis 0) and the column (axis 1): one code for both.
  Vec2 LinePreferredSize(int axis, float spacing, bool controlWidth, bool controlHeight) const;
  void ArrangeLine(int axis, float spacing, bool controlWidth, bool controlHeight, Vec2 inner);
  // Sets the child's rectangle: top-left corner at (x, -y) from the layout's top-left corner.
  static void SetChild(RectArea& child, float x, float y, Vec2 size);
};

// Children side by side, left to right.
class RowLayout : public LayoutGroup {
 public:
  float spacing = 0;
  // With control, the layout sets the children's width (preferred, plus a share of spare room by
  // flexibleWidth) or height (the row's inner height); without, they keep their own.
  bool controlChildWidth = false;
  bool controlChildHeight = false;

  Vec2 PreferredSize() const override;

 protected:
  void Arrange(Vec2 inner) override;
  int GrowAxis() const override { return 0; }
};

// Children one under another, top to bottom.
class ColumnLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false;
  bool controlChildHeight = false;

  Vec2 PreferredSize() const override;

 protected:
  void Arrange(Vec2 inner) override;
};

// Children in cells of cellSize, row by row from the top-left. columnCount fixes the number of
// columns; 0 fits as many as the inner width holds (at least one).
class GridLayout : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int columnCount = 0;

  int Columns() const;
  Vec2 PreferredSize() const override;

 protected:
  void Arrange(Vec2 inner) override;
};

// Rebuilds every active layout in the object's tree now, parents before children, so that a layout
// inside another is arranged in the size its parent gave it.
void RebuildLayoutImmediate(GameObject& root);

}  // namespace eng
