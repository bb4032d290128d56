/*
 * Measures UI objects and places their children, with axis 0 for horizontal and 1 for vertical.
 * Measuring runs upward on demand: SizesOf asks an object's element, then its group, whose totals
 * measure the children in turn. Placing runs downward: Rebuild lets the fitters set an object's
 * rectangle, has its group arrange the children inside it, then visits each active child. Both
 * directions read the child list that Gather caches. Width is settled before height, because a
 * flexible grid's height depends on the width its rectangle has at that moment.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/ui/system.h"

namespace engine {

void RectOffset::Fields(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

void LayoutElement::Fields(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
  v.Field("flexibleWidth", flexibleWidth);
  v.Field("flexibleHeight", flexibleHeight);
}

namespace {

// What a layout reads of an object, found in one pass over its components: its rectangle, its layout
// element, its layout group (the first of each kind counts, the last two only when active and enabled)
// and its active graphics.
LayoutChild PartsOf(const SceneObject& o) {
  LayoutChild parts;
  bool elementSeen = false, groupSeen = false;
  for (Component* c : o.components()) {
    if (!parts.rect) {
      if (auto* rt = ComponentAs<RectTransform>(c)) {
        parts.rect = rt;
        continue;
      }
    }
    if (!elementSeen) {
      if (auto* e = ComponentAs<LayoutElement>(c)) {
        // Set even when the element is off, so a disabled first element hides a later enabled one.
        // The group below follows the same rule.
        elementSeen = true;
        if (e->isActiveAndEnabled()) parts.element = e;
        continue;
      }
    }
    if (!groupSeen) {
      if (auto* g = ComponentAs<LayoutGroup>(c)) {
        groupSeen = true;
        if (g->isActiveAndEnabled()) parts.group = g;
        continue;
      }
    }
    if (auto* fitter = ComponentAs<ContentSizeFitter>(c)) {
      parts.fitted = parts.fitted || fitter->isActiveAndEnabled();
      continue;
    }
    if (auto* graphic = ComponentAs<Graphic>(c); graphic && graphic->isActiveAndEnabled()) {
      // Four graphics are held inline to spare an allocation per child; a fifth only raises the
      // flag, and SizesOf then walks the components again.
      if (parts.graphicCount < 4) parts.graphics[parts.graphicCount++] = graphic;
      else parts.moreGraphics = true;
    }
  }
  return parts;
}

// Folds "no element" and "negative field" into one answer, -1, so callers test only the sign. Zero
// is a real opinion and is returned as such.
float Own(const LayoutElement* e, float LayoutElement::*field) { return e && e->*field >= 0 ? e->*field : -1; }

// The minimum of SizesOf alone: the element's own, else its group's; graphics have none.
float MinSizeOf(const LayoutChild& parts, int axis) {
  const float own = Own(parts.element, axis == 0 ? &LayoutElement::minWidth : &LayoutElement::minHeight);
  if (own >= 0) return own;
  return parts.group ? parts.group->TotalMin(axis) : 0;
}

// Resolves the three sizes separately, so an element may set just one and leave the rest to the
// group. Graphics are asked for a preferred size only when neither the element nor a group gives
// one; the largest wins.
LayoutSizes SizesOf(const SceneObject& o, const LayoutChild& parts, int axis) {
  const LayoutElement* e = parts.element;
  const float ownMin = Own(e, axis == 0 ? &LayoutElement::minWidth : &LayoutElement::minHeight);
  const float ownPreferred = Own(e, axis == 0 ? &LayoutElement::preferredWidth : &LayoutElement::preferredHeight);
  const float ownFlexible = Own(e, axis == 0 ? &LayoutElement::flexibleWidth : &LayoutElement::flexibleHeight);
  // A group's totals are needed only where the element has no opinion; they walk every child.
  LayoutSizes group;
  if (parts.group && (ownMin < 0 || ownPreferred < 0 || ownFlexible < 0)) group = parts.group->TotalSizes(axis);
  LayoutSizes sizes;
  sizes.min = ownMin >= 0 ? ownMin : group.min;
  if (ownPreferred >= 0) {
    sizes.preferred = ownPreferred;
  } else if (parts.group) {
    sizes.preferred = group.preferred;
  } else {
    auto take = [&](const Graphic& graphic) {
      sizes.preferred = std::max(sizes.preferred, axis == 0 ? graphic.preferredWidth() : graphic.preferredHeight());
    };
    if (parts.moreGraphics) {
      for (Component* c : o.components()) {
        if (auto* graphic = ComponentAs<Graphic>(c); graphic && graphic->isActiveAndEnabled()) take(*graphic);
      }
    } else {
      for (int i = 0; i < parts.graphicCount; ++i) take(*parts.graphics[i]);
    }
  }
  // Keeps preferred at or above min: minWidth 80 with preferredWidth 50 yields 80 for both.
  // ArrangeAxis relies on this when it blends from min to preferred.
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  sizes.flexible = ownFlexible >= 0 ? ownFlexible : group.flexible;
  return sizes;
}

}  // namespace

LayoutSizes LayoutSizesOf(const SceneObject& o, int axis) { return SizesOf(o, PartsOf(o), axis); }

// Each of these three runs a full measurement and keeps one number, so a caller that needs several
// should take LayoutSizesOf once.
float LayoutMinSize(const SceneObject& o, int axis) { return LayoutSizesOf(o, axis).min; }
float LayoutPreferredSize(const SceneObject& o, int axis) { return LayoutSizesOf(o, axis).preferred; }
float LayoutFlexibleSize(const SceneObject& o, int axis) { return LayoutSizesOf(o, axis).flexible; }

LayoutSizes LayoutGroup::TotalSizes(int axis) const { return {TotalMin(axis), TotalPreferred(axis), TotalFlexible(axis)}; }

void LayoutGroup::Fields(FieldVisitor& v) {
  v.Field("padding", padding);
  v.Field("childAlignment", childAlignment);
}

// Works in two stages. The component scan is reused while the owner's children stamp is unchanged,
// so what PartsOf recorded stays as it was found until then. The ignoreLayout filter runs on every
// call, because that flag can change without moving the stamp. The result refers to a member
// vector that a later call may refill.
const std::vector<LayoutChild>& LayoutGroup::Gather() const {
  const SceneObject& owner = sceneObject();
  if (!foundAny_ || foundAt_ != owner.childrenStamp()) {
    found_.clear();
    found_.reserve(owner.transform().children().size());
    withElements_ = false;
    for (SceneObject* child : owner.transform().children()) {
      if (!child->activeInHierarchy()) continue;
      const LayoutChild parts = PartsOf(*child);
      if (!parts.rect) continue;
      withElements_ = withElements_ || parts.element != nullptr;
      found_.push_back(parts);
    }
    foundAt_ = owner.childrenStamp();
    foundAny_ = true;
  }
  // Without an active element no child can opt out, so the scan is returned uncopied.
  if (!withElements_) return found_;
  placed_.clear();
  for (const LayoutChild& child : found_) {
    if (!child.element || !child.element->ignoreLayout) placed_.push_back(child);
  }
  return placed_;
}

// Returns its own vector, so unlike Gather's reference it outlives later calls on the group.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> rects;
  for (const LayoutChild& child : Gather()) rects.push_back(child.rect);
  return rects;
}

// Reads the anchor as a cell of a 3 by 3 grid, column from the remainder and row from the
// quotient, and gives 0, 0.5 or 1. Value 5 is column 2, row 1: 1 horizontally and 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Shifts the content by the aligned share of the spare room. With padding 10 on both sides, 100
// required and 200 available, the surplus is 80, and centring starts at 10 + 40 = 50. A negative
// surplus pulls the start back, so centred content that is too large overflows both ways.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
  float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

namespace {
// Places a child `pos` from the parent's left (axis 0) or top (axis 1) edge.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectPlacement::Edge::Left : RectPlacement::Edge::Top, pos, size);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("spacing", spacing);
  v.Field("childForceExpandWidth", childForceExpandWidth);
  v.Field("childForceExpandHeight", childForceExpandHeight);
  v.Field("childControlWidth", childControlWidth);
  v.Field("childControlHeight", childControlHeight);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutChild& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (!control) {
    // A child the group may not size counts at its current sizeDelta for both min and preferred,
    // so it never shrinks in the totals.
    s.min = s.preferred = child.rect->sizeDelta()[axis];
  } else {
    s = SizesOf(child.rect->sceneObject(), child, axis);
  }
  // Expanding gives a child at least one share of the spare room, even if its element asks for 0;
  // a larger request stands.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

std::vector<LayoutSizes> HorizontalOrVerticalLayoutGroup::AllChildSizes(
    const std::vector<LayoutChild>& children, int axis) const {
  std::vector<LayoutSizes> sizes;
  sizes.reserve(children.size());
  for (const LayoutChild& child : children) sizes.push_back(ChildSizes(child, axis));
  return sizes;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  return Totals(axis, AllChildSizes(Gather(), axis));
}

// Works from sizes already measured, so ArrangeAxis need not gather or measure again. Along the
// group's own direction sizes add up, and across it the largest child counts. Two minimums of 20
// and 30 with spacing 5 and total padding 10 give 20 + 35 + 10 = 65 along, or 30 + 10 = 40 across.
LayoutSizes HorizontalOrVerticalLayoutGroup::Totals(int axis, const std::vector<LayoutSizes>& sizes) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True on the axis across the group's direction: width for a column, height for a row.
  bool alongOther = vertical_ != (axis == 1);
  LayoutSizes total;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const LayoutSizes& c = sizes[i];
    if (alongOther) {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    } else {
      // The gap goes before each child but the first, so n children carry n - 1 gaps.
      float gap = i == 0 ? 0 : spacing;
      total.min += c.min + gap;
      total.preferred += c.preferred + gap;
      total.flexible += c.flexible;
    }
  }
  total.preferred = std::max(total.min, total.preferred);
  total.min += pad;
  total.preferred += pad;
  return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Vector2& size) {
  // Children and their sizes are gathered once per axis: a long list's rows are many.
  const auto& children = Gather();
  // Horizontal goes first: a child grid with a flexible constraint counts its rows from its
  // current width when the vertical pass measures it. The reference stays usable through both
  // passes because ArrangeAxis does not gather this group's children again.
  ArrangeAxis(children, 0, size.x);
  ArrangeAxis(children, 1, size.y);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(const std::vector<LayoutChild>& children, int axis, float size) {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool alongOther = vertical_ != (axis == 1);
  if (alongOther) {
    // Sized children made to expand take the inner size down to their minimum, whatever they prefer,
    // so a long list's rows need no look at their graphics.
    const bool minimumOnly = control && (axis == 0 ? childForceExpandWidth : childForceExpandHeight);
    const std::vector<LayoutSizes> sizes = minimumOnly ? std::vector<LayoutSizes>() : AllChildSizes(children, axis);
    float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (std::size_t i = 0; i < children.size(); ++i) {
      RectTransform* child = children[i].rect;
      float required;
      if (minimumOnly) {
        required = std::clamp(inner, MinSizeOf(children[i], axis), size);
      } else {
        const LayoutSizes& c = sizes[i];
        // A flexible child fills the inner size, while another stops at its preferred size. With
        // 180 inside and a preferred size of 100, the first takes 180 and the second 100.
        required = std::clamp(inner, c.min, c.flexible > 0 ? size : std::max(c.min, c.preferred));
      }
      float start = StartOffset(axis, required, size);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within its cell: 100 in a cell of 180, centred,
        // moves by 40.
        float offsetInCell = (required - child->sizeDelta()[axis]) * AlignmentOnAxis(axis);
        SetChildAlongAxis(*child, axis, start + offsetInCell, child->sizeDelta()[axis]);
      }
    }
    return;
  }
  const std::vector<LayoutSizes> sizes = AllChildSizes(children, axis);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  LayoutSizes total = Totals(axis, sizes);
  float flexMultiplier = 0, minMaxLerp = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    // Nobody wants the spare room, so the whole run of children is aligned instead. Padding comes
    // off the total because StartOffset adds it again.
    if (total.flexible == 0) pos = StartOffset(axis, total.preferred - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()), size);
    else flexMultiplier = surplus / total.flexible;
  }
  // Tells how far every child gets from min to preferred when room is short: size 150 between
  // totals of 100 and 200 gives 0.5. Equal totals would divide by zero; the factor then stays 0,
  // which is harmless because min and preferred coincide.
  if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i].rect;
    const LayoutSizes& c = sizes[i];
    float childSize = c.min + (c.preferred - c.min) * minMaxLerp + c.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * AlignmentOnAxis(axis);
      SetChildAlongAxis(*child, axis, pos + offsetInCell, child->sizeDelta()[axis]);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child does not disturb
    // the positions after it.
    pos += childSize + spacing;
  }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("startCorner", startCorner);
  v.Field("startAxis", startAxis);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

// A flexible grid can narrow to a single column, but its height has no smaller minimum than the
// preferred one.
float GridLayoutGroup::TotalMin(int axis) const {
  int n = static_cast<int>(Children().size());
  if (axis == 0) {
    int columns = constraint == Constraint::FixedColumnCount ? constraintCount : 1;
    // The 0.001 keeps a quotient that rounding left slightly above a whole number from adding a
    // column: 6 children in 3 rows give ceil(1.999) = 2.
    if (constraint == Constraint::FixedRowCount) columns = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    // The step count includes a gap after the last column, which is taken off: 3 cells of 100 with
    // spacing 10 need 330 - 10 = 320, plus padding.
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  }
  return TotalPreferred(1);
}

float GridLayoutGroup::TotalPreferred(int axis) const {
  int n = static_cast<int>(Children().size());
  if (axis == 0) {
    // Without a fixed count the preferred shape is near square in cell counts: 10 children ask for
    // ceil(3.16) = 4 columns.
    int columns = constraint == Constraint::FixedColumnCount ? constraintCount : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    if (constraint == Constraint::FixedRowCount) columns = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    const auto* rt = GetComponent<RectTransform>();
    float width = rt ? rt->rect().width : lastWidth_;  // the columns that fit the width it has now
    // Spacing is added to the width because the last column needs no gap after it. With no
    // padding, width 350, cells of 100 and spacing 10, 360 / 110 gives 3 columns, so 10 children
    // need 4 rows.
    int columns = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
  }
  return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

void GridLayoutGroup::Arrange(const Vector2& size) {
  // Kept for TotalPreferred, which falls back on it when the object has no RectTransform.
  lastWidth_ = size.x;
  auto children = Children();
  int n = static_cast<int>(children.size());
  // Beyond saving work, this keeps the clamps below valid: with n at 0 their upper bound would be
  // under their lower bound of 1.
  if (n == 0) return;
  int countX = 1, countY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    countX = std::max(1, constraintCount);
    countY = static_cast<int>(std::ceil(n / static_cast<float>(countX) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    countY = std::max(1, constraintCount);
    countX = static_cast<int>(std::ceil(n / static_cast<float>(countY) - 0.001f));
  } else {
    // A step of zero or less cannot be divided into the width, so the count stays at 1. At least
    // one column is kept even if a cell is wider than the room.
    if (cellSize.x + spacing.x > 0) countX = std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    if (cellSize.y + spacing.y > 0) countY = std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
  }
  // The corner's value splits into two flags: odd means start at the right, 2 or more means start
  // at the bottom.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  // `perMain` is how many children fill one line before the next begins. The actual counts cap
  // what fits at what the children can use, so alignment ignores empty lines: 2 children with room
  // for 5 columns are centred as 2.
  if (startAxis == Axis::Horizontal) {
    perMain = countX;
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
  } else {
    perMain = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vector2 start{StartOffset(0, required.x, size.x), StartOffset(1, required.y, size.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors within the columns in use, not those that would fit: with 3 in use, the first child
    // goes to column 2 and the third to column 0.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v.Field("horizontalFit", horizontalFit);
  v.Field("verticalFit", verticalFit);
}

void AspectRatioFitter::Fields(FieldVisitor& v) {
  v.Field("aspectMode", aspectMode);
  v.Field("aspectRatio", aspectRatio);
}

// Changes the placement at once, so the caller reads the fitted rectangle afterwards. A ratio of
// zero or less leaves it alone, as it could not be divided by.
void AspectRatioFitter::Fit(RectTransform& rt, Vector2 parentSize) const {
  if (aspectRatio <= 0) return;
  RectPlacement& p = rt.placement();
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      p.SetSizeWithCurrentAnchors(1, rt.rect().width / aspectRatio, parentSize);
      return;
    case AspectMode::HeightControlsWidth:
      p.SetSizeWithCurrentAnchors(0, rt.rect().height * aspectRatio, parentSize);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      if (parentSize.x <= 0 || parentSize.y <= 0) return;
      const bool parentWider = parentSize.x / parentSize.y > aspectRatio;
      // Fitting inside is limited by height when the parent is wider than the ratio, and covering
      // when it is not. For a 200 by 100 parent and ratio 1, fitting gives 100 by 100 and covering
      // 200 by 200.
      const bool heightBound = (aspectMode == AspectMode::FitInParent) == parentWider;
      Vector2 size = heightBound ? Vector2{parentSize.y * aspectRatio, parentSize.y}
                                 : Vector2{parentSize.x, parentSize.x / aspectRatio};
      p.anchorMin = {0, 0};
      p.anchorMax = {1, 1};
      p.anchoredPosition = {};
      // With anchors stretched to the parent's corners, sizeDelta is the difference from the
      // parent's size: 100 by 100 in 200 by 100 is stored as (-100, 0).
      p.sizeDelta = size - parentSize;
      return;
    }
  }
}

namespace {
// The order matters: fitters fix this object's size first, the group then arranges children in
// that size, and only then do the children lay themselves out. The content fitter follows the
// aspect fitter, so it has the last word on an axis it constrains. A child's own fitters run after
// its parent's group has placed it.
void Rebuild(SceneObject& object, Vector2 parentSize) {
  auto* rt = object.GetComponent<RectTransform>();
  if (auto* fitter = object.GetComponent<AspectRatioFitter>(); rt && fitter && fitter->isActiveAndEnabled()) {
    fitter->Fit(*rt, parentSize);
  }
  if (auto* fitter = object.GetComponent<ContentSizeFitter>(); rt && fitter && fitter->isActiveAndEnabled()) {
    for (int axis = 0; axis < 2; ++axis) {
      auto fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
      if (fit == ContentSizeFitter::FitMode::Unconstrained) continue;
      float size = fit == ContentSizeFitter::FitMode::MinSize ? LayoutMinSize(object, axis) : LayoutPreferredSize(object, axis);
      rt->placement().SetSizeWithCurrentAnchors(axis, size, parentSize);
    }
  }
  // Read after the fitters so that it includes their changes. An object without a rectangle hands
  // its parent's size on to its children.
  Vector2 size = rt ? rt->rect().size() : parentSize;
  if (auto* group = object.GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) group->Arrange(size);
  for (SceneObject* child : object.transform().children()) {
    if (child->activeInHierarchy()) Rebuild(*child, size);
  }
}
}  // namespace

// Starts from the parent's computed size, or zero when there is no parent, in which case the two
// parent-relative aspect modes do nothing. The parent itself is not laid out again, so its size
// should be settled before the call.
void ForceRebuildLayoutImmediate(RectTransform& root) {
  const Transform* parent = root.transform().parent();
  Vector2 parentSize = parent ? ComputeSpaceOf(parent->sceneObject()).local.size() : Vector2{};
  Rebuild(root.sceneObject(), parentSize);
}

}  // namespace engine
