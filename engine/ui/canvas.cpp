/*
 * Finds a canvas's place in the object tree, computes its scale, and combines the canvas groups
 * above an object. The tree questions are answered by walking up parent transforms on every call,
 * with nothing cached, so results follow reparenting at once. Scaling goes from the canvas to an
 * enabled scaler if there is one, and otherwise to the canvas's own factor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/system.h"
#include "engine/world/camera.h"

namespace engine {

namespace {
SceneObject* ParentObject(const SceneObject& o) {
  Transform* p = o.transform().parent();
  return p ? &p->sceneObject() : nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself. Disabled canvases count as well,
  // since only presence is checked.
  for (SceneObject* o = ParentObject(sceneObject()); o; o = ParentObject(*o)) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = ParentObject(sceneObject()); o; o = ParentObject(*o)) {
    // Keeps climbing after a match, so the topmost canvas wins; without any above, the canvas is
    // its own root.
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

std::string Canvas::sortingLayerName() const {
  for (const SortingLayer& layer : UiSystem::Current().sortingLayers()) {
    if (layer.id == sortingLayerID) return layer.name;
  }
  return {};
}

float Canvas::EffectiveScaleFactor() const {
  // A disabled scaler is ignored, and the canvas's own factor applies again.
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    return scaler->ScaleFactorFor(UiSystem::Current().screenSize());
  }
  return scaleFactor > 0 ? scaleFactor : 1;
}

void Canvas::Fields(FieldVisitor& v) {
  v.Field("renderMode", renderMode);
  v.Field("sortingOrder", sortingOrder);
  v.Field("overrideSorting", overrideSorting);
  v.Field("sortingLayerID", sortingLayerID);
  v.Field("scaleFactor", scaleFactor);
  v.Field("worldCamera", worldCamera);
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0 ? scaleFactor : 1;
    case ScaleMode::ConstantPhysicalSize:
      // 96 dpi counts as scale 1, so 192 dpi gives 2.
      return UiSystem::Current().dpi() / 96.0f;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Guards the divisions and the logarithms below, which need positive ratios.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // For 1600x900 against 800x600 the ratios are 2 and 1.5: Expand takes 1.5, so the reference
      // area fits whole, and Shrink takes 2.
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blends the exponents instead of the factors. With w = 4, h = 1 and match 0.5 this is 2 + (0 -
  // 2) * 0.5 = 1, giving a factor of 2, where a plain average would give 2.5.
  float logWeighted = std::log2(w) + (std::log2(h) - std::log2(w)) * match;
  return std::pow(2.0f, logWeighted);
}

void CanvasScaler::Fields(FieldVisitor& v) {
  v.Field("uiScaleMode", uiScaleMode);
  v.Field("scaleFactor", scaleFactor);
  v.Field("referenceResolution", referenceResolution);
  v.Field("screenMatchMode", screenMatchMode);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

void CanvasGroup::Fields(FieldVisitor& v) {
  v.Field("alpha", alpha);
  v.Field("interactable", interactable);
  v.Field("blocksRaycasts", blocksRaycasts);
  v.Field("ignoreParentGroups", ignoreParentGroups);
}

// Walks from the object itself up to the root. Alphas multiply, so two groups at 0.5 give 0.25,
// and a single false flag holds for everything below it. Without groups the defaults remain:
// opaque and interactive.
GroupState GroupStateOf(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* o = &object; o; o = ParentObject(*o)) {
    bool stop = false;
    for (Component* c : o->components()) {
      auto* group = ComponentAs<CanvasGroup>(c);  // asked for every row of a list when it shows
      // A disabled group is skipped entirely, so its ignoreParentGroups does not stop the walk
      // either.
      if (!group || !group->isActiveAndEnabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Only noted here, so the group's own values and any other groups on this object still count
      // before the walk ends.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
