/*
 * Walks the active scene objects to rebuild a flat list of drawn graphics and masks, then answers
 * touch and text queries from that list. UpdateCanvases finds each topmost canvas, and Visit goes
 * down from it, passing an inherited state by value while it sizes, arranges, clips and records.
 * Parents are handled before children, since a child's rectangle depends on its parent's. PreFrame
 * refreshes the list before the input modules run, and Draw refreshes it again. Query results
 * point into the list, so the next update makes them invalid.
 */
#include "engine/ui/system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

// What an object hands down to its children. Visit works on a copy, so changes made for one branch
// do not reach its siblings.
struct UiSystem::VisitState {
  RectSpace space;
  Canvas* canvas = nullptr;
  int layerIndex = 0;
  int sortingOrder = 0;
  float alpha = 1;
  bool blocks = true;
  // Turned on by an enabled raycaster and inherited by everything below it.
  bool raycastable = false;
  bool clipped = false;
  Rect clip;
  // Index into masks_ of the nearest mask entry above, or -1 for none.
  int mask = -1;
};

UiSystem::UiSystem(Engine& engine) {
  engine.Extension<InputSystem>();  // input is applied before the UI reads it each frame
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() { return Engine::Current().Extension<UiSystem>(); }

int UiSystem::SortingLayerIndex(int id) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].id == id) return static_cast<int>(i);
  }
  // An unknown id falls back to the first layer's index.
  return 0;
}

void UiSystem::UpdateCanvases() {
  drawn_.clear();
  masks_.clear();
  drawCounter_ = 0;
  // Holds this update's number while the walk runs and goes back to 0 afterwards.
  updateInProgress_ = ++updates_;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (SceneObject* root : scene->GetRootObjects()) FindCanvases(*root);
  }
  updateInProgress_ = 0;
}

void UiSystem::FindCanvases(SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    VisitRoot(*canvas);
    // The search stops at the first canvas on each branch, even a disabled one; canvases below it
    // are met as nested ones by Visit.
    return;
  }
  for (SceneObject* child : object.transform().children()) FindCanvases(*child);
}

void UiSystem::VisitRoot(Canvas& canvas) {
  if (!canvas.isActiveAndEnabled()) return;
  VisitState state;
  state.space = ComputeSpaceOf(canvas.sceneObject());
  if (auto* rt = canvas.GetComponent<RectTransform>(); rt && state.space.onScreen) {
    // The engine drives a screen canvas's rectangle.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(state.space.local.size());
    // With both anchors at the lower corner and a central pivot, half the size puts that corner at
    // the origin: an 800 by 600 canvas is placed at (400, 300).
    rt->SetAnchoredPosition(state.space.local.size() / 2);
  }
  state.canvas = &canvas;
  state.layerIndex = SortingLayerIndex(canvas.sortingLayerID);
  state.sortingOrder = canvas.sortingOrder;
  Visit(canvas.sceneObject(), state, true);
}

void UiSystem::Visit(SceneObject& object, const VisitState& parent, bool isRoot) {
  VisitState s = parent;
  RectTransform* rt = nullptr;
  Graphic* graphics[4];
  int graphicCount = 0;
  Canvas* nested = nullptr;
  LayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  const Component* mask = nullptr;
  // The whole component list is read before anything is recorded, so a canvas group affects the
  // object's own graphics wherever it stands in the list.
  for (Component* c : object.components()) {
    Role role = RoleOf(*c);
    if (role == Role::None) continue;
    // Taken before the enabled test below, so the rectangle counts regardless of it.
    if (role == Role::Rect) {
      rt = static_cast<RectTransform*>(c);
      continue;
    }
    if (!c->isActiveAndEnabled()) {
      if (role == Role::Canvas && !isRoot) return;  // a disabled nested canvas draws nothing
      continue;
    }
    switch (role) {
      case Role::Graphic:
        // An object contributes at most four graphics; further ones are passed over.
        if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(c);
        break;
      case Role::Canvas:
        nested = static_cast<Canvas*>(c);
        break;
      case Role::Layout:
        group = static_cast<LayoutGroup*>(c);
        break;
      case Role::Fitter:
        fitter = static_cast<ContentSizeFitter*>(c);
        break;
      case Role::Group: {
        auto* cg = static_cast<CanvasGroup*>(c);
        // Alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25; a group that ignores its
        // parents starts again from its own value.
        s.alpha = cg->ignoreParentGroups ? cg->alpha : s.alpha * cg->alpha;
        s.blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : s.blocks && cg->blocksRaycasts;
        break;
      }
      case Role::Raycaster:
        s.raycastable = true;
        break;
      case Role::Mask:
        mask = c;
        break;
      default:
        break;
    }
  }
  if (!isRoot && rt) {
    // Fitting has to come before ChildSpace, which reads the size set here. A root is left out
    // because its space was worked out in VisitRoot.
    if (fitter) {
      Vector2 parentSize = parent.space.local.size();
      for (int axis = 0; axis < 2; ++axis) {
        auto fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
        if (fit == ContentSizeFitter::FitMode::Unconstrained) continue;
        float size = fit == ContentSizeFitter::FitMode::MinSize ? LayoutMinSize(object, axis) : LayoutPreferredSize(object, axis);
        rt->placement().SetSizeWithCurrentAnchors(axis, size, parentSize);
      }
    }
    s.space = ChildSpace(parent.space, *rt);
  }
  if (nested && !isRoot) {
    s.canvas = nested;
    // Without an override, a nested canvas keeps the layer and order it inherited.
    if (nested->overrideSorting) {
      s.layerIndex = SortingLayerIndex(nested->sortingLayerID);
      s.sortingOrder = nested->sortingOrder;
    }
  }
  Rect screen = s.space.Screen();
  // A rectangle wholly outside its mask shows nothing and takes no touch: long scrolled lists skip the
  // rows out of view. Its own size and place are kept up to date above; its content is laid out once it
  // comes into view.
  if (!isRoot && s.clipped && s.space.onScreen && screen.width > 0 && screen.height > 0 &&
      Rect::Intersect(s.clip, screen).width <= 0) {
    return;
  }
  // Children must be placed before the loop below visits them, or they would be measured at their
  // old positions.
  if (group) group->Arrange(s.space.local.size());
  if (mask) {
    // Nested masks narrow the clip to the area they share; the first one simply sets it.
    s.clip = s.clipped ? Rect::Intersect(s.clip, screen) : screen;
    s.clipped = true;
  }
  const Rect unturned = s.space.Unturned();
  // The object's own graphics belong to the mask above; only its children get the new one.
  const int maskAbove = s.mask;
  int shape = -1;
  const auto* shaping = mask ? dynamic_cast<const Mask*>(mask) : nullptr;
  for (int i = 0; i < graphicCount; ++i) {
    Graphic* g = graphics[i];
    // Remembers the list index the first shaping graphic is about to take, so it must be read
    // before the push.
    if (shaping && shape < 0 && ShapesMask(*g)) shape = static_cast<int>(drawn_.size());
    drawn_.push_back({g, s.canvas, unturned, s.space.origin, s.space.rotation, s.clip, s.clipped,
                      s.alpha * g->displayedColor().a, s.blocks, s.raycastable, s.layerIndex, s.sortingOrder,
                      drawCounter_++, s.space.onScreen, maskAbove, !shaping || shaping->showMaskGraphic});
  }
  // The clip rectangle holds the mask's bounds, for culling; the stencil holds its exact shape.
  if (mask && (shape >= 0 || s.space.rotation != 0)) {
    masks_.push_back({unturned, s.space.origin, s.space.rotation, shape, maskAbove});
    s.mask = static_cast<int>(masks_.size()) - 1;
  }
  // A placed child with no fitter of its own lies where the arrangement put it: one out of view is passed
  // over without a look at its components (a long list's rows are many).
  const std::vector<LayoutChild>* placed = group ? &group->PlacedChildren() : nullptr;
  std::size_t next = 0;
  for (SceneObject* child : object.transform().children()) {
    if (!child->activeInHierarchy()) continue;
    // Relies on placed children coming in the same order as the object's children; `next` moves on
    // only at a match, so children the group did not place are still visited normally.
    if (placed && next < placed->size() && &(*placed)[next].rect->sceneObject() == child) {
      const LayoutChild& parts = (*placed)[next++];
      if (!parts.fitted && OutOfView(s, *parts.rect)) continue;
    }
    Visit(*child, s, false);
  }
}

// Whether a child rectangle lies wholly outside the masks above it, as its own visit would find.
bool UiSystem::OutOfView(const VisitState& parent, const RectTransform& rt) {
  // Without a clip or off the screen nothing can be ruled out, so the child gets its full visit.
  if (!parent.clipped || !parent.space.onScreen) return false;
  const Rect screen = ChildSpace(parent.space, rt).Screen();
  return screen.width > 0 && screen.height > 0 && Rect::Intersect(parent.clip, screen).width <= 0;
}

// An image with a picture masks by the picture's shape; a plain one by its rectangle.
bool UiSystem::ShapesMask(const Graphic& graphic) {
  const auto* image = dynamic_cast<const Image*>(&graphic);
  return image && image->activeSprite() && image->activeSprite()->texture();
}

bool UiSystem::Hits(const DrawnGraphic& d, Vector2 point) const {
  // The point is turned back into the graphic's unrotated frame for its rectangle, but tested as
  // it is against the clip, which is kept in screen space.
  if (!d.screenRect.Contains(d.Unturn(point)) || (d.clipped && !d.clip.Contains(point))) return false;
  // Follows the parent links up to -1; the point has to lie inside each mask's rectangle on the
  // way.
  for (int m = d.mask; m >= 0; m = masks_[static_cast<size_t>(m)].parent) {
    const ShapedMask& mask = masks_[static_cast<size_t>(m)];
    const Vector2 p = mask.rotation == 0 ? point : mask.pivot + RectSpace::Turn(point - mask.pivot, -mask.rotation);
    if (!mask.screenRect.Contains(p)) return false;
  }
  return true;
}

UiSystem::Role UiSystem::RoleOf(const Component& c) {
  // The chain of casts runs once per concrete type and its result is looked up afterwards. A type
  // matching several roles gets the first in the chain.
  return roles_.Get(typeid(c), [&] {
    return dynamic_cast<const RectTransform*>(&c)         ? Role::Rect
           : dynamic_cast<const Graphic*>(&c)             ? Role::Graphic
           : dynamic_cast<const Canvas*>(&c)              ? Role::Canvas
           : dynamic_cast<const LayoutGroup*>(&c)         ? Role::Layout
           : dynamic_cast<const ContentSizeFitter*>(&c)   ? Role::Fitter
           : dynamic_cast<const CanvasGroup*>(&c)         ? Role::Group
           : dynamic_cast<const GraphicRaycaster*>(&c)    ? Role::Raycaster
           : dynamic_cast<const Mask*>(&c) || dynamic_cast<const RectMask2D*>(&c) ? Role::Mask
                                                                                 : Role::None;
  });
}

std::vector<const DrawnGraphic*> UiSystem::Raycast(Vector2 point) const {
  std::vector<const DrawnGraphic*> hits;
  for (const DrawnGraphic& d : drawn_) {
    if (!d.screenSpace || !d.raycastable || !d.blocksRaycasts || !d.graphic->raycastTarget) continue;
    if (!Hits(d, point)) continue;
    hits.push_back(&d);
  }
  // Topmost first: higher layer, then higher sorting order, then whatever was recorded later.
  std::sort(hits.begin(), hits.end(), [](const DrawnGraphic* a, const DrawnGraphic* b) {
    if (a->layerIndex != b->layerIndex) return a->layerIndex > b->layerIndex;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->drawIndex > b->drawIndex;
  });
  return hits;
}

std::vector<const DrawnGraphic*> UiSystem::VisibleTexts(const Canvas* only) {
  // Refreshes the list itself, so callers need no earlier update, but pointers from previous
  // queries no longer hold.
  UpdateCanvases();
  std::vector<const DrawnGraphic*> texts;
  for (const DrawnGraphic& d : drawn_) {
    auto* text = dynamic_cast<TextGraphic*>(d.graphic);
    if (!text || text->text().empty() || d.alpha <= 0) continue;
    if (d.clipped && Rect::Intersect(d.clip, d.Bounds()).width <= 0) continue;
    // Matches graphics directly on the given canvas or under it as their root; null lets all
    // canvases through.
    if (only && d.canvas->rootCanvas() != only && d.canvas != only) continue;
    texts.push_back(&d);
  }
  // The reverse of the raycast order: back to front.
  std::stable_sort(texts.begin(), texts.end(), [](const DrawnGraphic* a, const DrawnGraphic* b) {
    if (a->layerIndex != b->layerIndex) return a->layerIndex < b->layerIndex;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->drawIndex < b->drawIndex;
  });
  return texts;
}

void UiSystem::AddEventSystem(EventSystem& system) { systems_.emplace_back(&system); }

void UiSystem::RemoveEventSystem(EventSystem& system) {
  // Also drops entries whose event system has already been destroyed.
  std::erase_if(systems_, [&](const Ref<EventSystem>& r) { return !r.IsAlive() || r.Get() == &system; });
}

EventSystem* UiSystem::currentEventSystem() const {
  for (const Ref<EventSystem>& r : systems_) {
    // The earliest added one that is still alive wins, enabled or not.
    if (EventSystem* s = r.Get()) return s;
  }
  return nullptr;
}

void UiSystem::PreFrame() {
  EventSystem* system = currentEventSystem();
  if (system == nullptr || !system->isActiveAndEnabled()) return;
  // Has to precede the modules, so that pointers are tested against this frame's layout.
  UpdateCanvases();
  system->RunModules();
}

// Updates again, so that changes made since PreFrame show in the list.
void UiSystem::Draw() { UpdateCanvases(); }

}  // namespace engine
