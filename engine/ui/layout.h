// Layout groups, fitters and layout elements.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "engine/math/vector2.h"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Fields(FieldVisitor& v);
};

// Overrides the sizes a layout group sees for its object (negative: no opinion), or takes it out.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1, flexibleHeight = -1;
  void Fields(FieldVisitor& v) override;
};

// The sizes a layout sees of an object on one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup;

// A child a layout group places, with the layout element and group found on it (null when absent or off)
// and its first active graphics (all of them unless `moreGraphics`).
struct LayoutChild {
  RectTransform* rect = nullptr;
  const LayoutElement* element = nullptr;
  const LayoutGroup* group = nullptr;
  const Graphic* graphics[4] = {};
  int graphicCount = 0;
  bool moreGraphics = false;
  bool fitted = false;  // an active content size fitter sizes it
};

// Places the active children of its object; the canvas update runs it each frame, parents first.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Arranges the children inside `rect` (the object's own rectangle, as laid out now).
  virtual void Arrange(const Vector2& size) = 0;
  virtual float TotalMin(int axis) const = 0;
  virtual float TotalPreferred(int axis) const = 0;
  virtual float TotalFlexible(int axis) const = 0;
  // The three totals at once; a group that computes them together walks its children once.
  virtual LayoutSizes TotalSizes(int axis) const;
  void Fields(FieldVisitor& v) override;
  // The children it places, in order, as found for its latest arrangement.
  const std::vector<LayoutChild>& PlacedChildren() const { return Gather(); }

 protected:
  std::vector<RectTransform*> Children() const;
  // The same children with what a layout reads of each, found in one pass over their components. Kept
  // until the object's children change (a long list's rows are many, and every canvas update asks); the
  // list lasts until the group's next Gather.
  const std::vector<LayoutChild>& Gather() const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
  float AlignmentOnAxis(int axis) const;

 private:
  // Every active child with a rectangle, as found at `foundAt_` of the object's children stamp.
  mutable std::vector<LayoutChild> found_;
  mutable bool foundAny_ = false;
  mutable std::uint32_t foundAt_ = 0;
  // Those a layout element does not take out, when some child has an element (its flag is a plain field).
  mutable std::vector<LayoutChild> placed_;
  mutable bool withElements_ = false;
};

// Children in a row (horizontal) or a column (vertical), with spacing; may size them and share out
// the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;

  void Arrange(const Vector2& size) override;
  float TotalMin(int axis) const override { return Totals(axis).min; }
  float TotalPreferred(int axis) const override { return Totals(axis).preferred; }
  float TotalFlexible(int axis) const override { return Totals(axis).flexible; }
  LayoutSizes TotalSizes(int axis) const override { return Totals(axis); }
  void Fields(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  LayoutSizes ChildSizes(const LayoutChild& child, int axis) const;
  std::vector<LayoutSizes> AllChildSizes(const std::vector<LayoutChild>& children, int axis) const;
  LayoutSizes Totals(int axis) const;
  LayoutSizes Totals(int axis, const std::vector<LayoutSizes>& sizes) const;
  void ArrangeAxis(const std::vector<LayoutChild>& children, int axis, float size);
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange(const Vector2& size) override;
  float TotalMin(int axis) const override;
  float TotalPreferred(int axis) const override;
  float TotalFlexible(int) const override { return 0; }
  void Fields(FieldVisitor& v) override;

 private:
  float lastWidth_ = 0;
};

// Sizes its object to what its content asks for.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Fields(FieldVisitor& v) override;
};

// Keeps its rectangle at an aspect ratio (width / height): one side follows the other, or the rectangle
// fits inside or covers its parent, centred.
class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;

  void Fields(FieldVisitor& v) override;
  // Sizes the rectangle for a parent of `parentSize` now.
  void Fit(RectTransform& rt, Vector2 parentSize) const;
};

// What a layout sees of an object.
LayoutSizes LayoutSizesOf(const SceneObject& object, int axis);
float LayoutMinSize(const SceneObject& object, int axis);
float LayoutPreferredSize(const SceneObject& object, int axis);
float LayoutFlexibleSize(const SceneObject& object, int axis);

// Lays out the tree under `root` now (layout groups and fitters), as the canvas update would.
void ForceRebuildLayoutImmediate(RectTransform& root);

}  // namespace engine
