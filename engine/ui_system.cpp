/*
 * Walks the active objects of all scenes and flattens their UI into drawn_, one entry per graphic
 * with its screen rectangle, clip, alpha and sort keys. FindCanvases looks for the topmost
 * canvases, VisitRoot builds the starting state, and Visit passes a changed copy of it down the
 * tree. Raycast and VisibleTexts return pointers into drawn_, so their results last only until the
 * next UpdateCanvases. PreFrame rebuilds the list before pointers are processed, and Draw rebuilds
 * it again.
 */
#include "engine/ui_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_layout.h"
#include "engine/ui_pointer_processor.h"

namespace engine {

// What a subtree inherits from above. Visit changes its own copy, so an object affects its
// children but not its siblings.
struct UiSystem::VisitState {
  RectSpace space;
  Canvas* canvas = nullptr;
  int layerIndex = 0;
  int sortingOrder = 0;
  float alpha = 1;
  bool blocks = true;
  bool raycastable = false;
  bool clipped = false;
  // Screen-space overlap of the masks so far; it has meaning only while clipped is true.
  Rect clip;
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine.Extension<InputSystem>();  // input is applied before the UI reads it each frame
  pointers_ = std::make_unique<PointerProcessor>();
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() { return Engine::Current().Extension<UiSystem>(); }

// The position in layers_ is the sort key, not the id: with ids 0, 70, 5 the id 5 gives 2 and
// sorts above 70. An unknown id counts as the first layer.
int UiSystem::SortingLayerIndex(int id) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].id == id) return static_cast<int>(i);
  }
  return 0;
}

void UiSystem::UpdateCanvases() {
  drawn_.clear();
  drawCounter_ = 0;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (SceneObject* root : scene->GetRootObjects()) FindCanvases(*root);
  }
}

// The search stops at the first canvas on each branch, because Visit handles the nested ones. A
// disabled topmost canvas therefore hides its whole subtree.
void UiSystem::FindCanvases(SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    VisitRoot(*canvas);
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
    // Half the size, as the pivot is the centre: 1920 x 1080 gives 960, 540.
    rt->SetAnchoredPosition(state.space.local.size() / 2);
  }
  state.canvas = &canvas;
  state.layerIndex = SortingLayerIndex(canvas.sortingLayerID);
  state.sortingOrder = canvas.sortingOrder;
  Visit(canvas.sceneObject(), state, true);
}

// Components are collected first and applied afterwards, so their order on the object does not
// matter to layout and masking. A parent is recorded before its children, which gives the children
// higher draw indices.
void UiSystem::Visit(SceneObject& object, const VisitState& parent, bool isRoot) {
  VisitState s = parent;
  RectTransform* rt = nullptr;
  // At most four enabled graphics per object are taken; slots from graphicCount on are unset.
  Graphic* graphics[4];
  int graphicCount = 0;
  Canvas* nested = nullptr;
  LayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  bool mask = false;
  for (Component* c : object.components()) {
    if (auto* r = dynamic_cast<RectTransform*>(c)) {
      rt = r;
    } else if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (g->isActiveAndEnabled() && graphicCount < 4) graphics[graphicCount++] = g;
    } else if (!c->isActiveAndEnabled()) {
      // Nothing has been recorded yet, so this return also leaves out the object's graphics and
      // children.
      if (!isRoot && dynamic_cast<Canvas*>(c)) return;  // a disabled nested canvas draws nothing
    } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
      nested = cv;
    } else if (auto* l = dynamic_cast<LayoutGroup*>(c)) {
      group = l;
    } else if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
      fitter = f;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
      // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, or 0.5 when the group ignores its
      // parents.
      s.alpha = cg->ignoreParentGroups ? cg->alpha : s.alpha * cg->alpha;
      s.blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : s.blocks && cg->blocksRaycasts;
    } else if (dynamic_cast<GraphicRaycaster*>(c)) {
      s.raycastable = true;
    } else if (dynamic_cast<Mask*>(c) || dynamic_cast<RectMask2D*>(c)) {
      mask = true;
    }
  }
  // The fitter must set the size before ChildSpace reads the rectangle. A root is skipped because
  // VisitRoot has already computed its space.
  if (!isRoot && rt) {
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
  // Without overrideSorting a nested canvas owns its graphics but keeps the inherited layer and
  // order.
  if (nested && !isRoot) {
    s.canvas = nested;
    if (nested->overrideSorting) {
      s.layerIndex = SortingLayerIndex(nested->sortingLayerID);
      s.sortingOrder = nested->sortingOrder;
    }
  }
  // Runs once this object's size is final and before the children are visited, since their spaces
  // are computed from their rectangles.
  if (group) group->Arrange(s.space.local.size());
  Rect screen = s.space.Screen();
  // Nested masks can only narrow the clip: 0 to 100 inside 50 to 150 leaves 50 to 100. The
  // object's own graphics are clipped too.
  if (mask) {
    s.clip = s.clipped ? Rect::Intersect(s.clip, screen) : screen;
    s.clipped = true;
  }
  for (int i = 0; i < graphicCount; ++i) {
    Graphic* g = graphics[i];
    drawn_.push_back({g, s.canvas, screen, s.clip, s.clipped, s.alpha * g->displayedColor().a, s.blocks, s.raycastable,
                      s.layerIndex, s.sortingOrder, drawCounter_++, s.space.onScreen});
  }
  for (SceneObject* child : object.transform().children()) {
    if (child->activeInHierarchy()) Visit(*child, s, false);
  }
}

std::vector<const DrawnGraphic*> UiSystem::Raycast(Vector2 point) const {
  std::vector<const DrawnGraphic*> hits;
  for (const DrawnGraphic& d : drawn_) {
    if (!d.screenSpace || !d.raycastable || !d.blocksRaycasts || !d.graphic->raycastTarget) continue;
    if (!d.screenRect.Contains(point) || (d.clipped && !d.clip.Contains(point))) continue;
    hits.push_back(&d);
  }
  // Topmost first: layer 1 with order 0 comes before layer 0 with order 9. Draw indices are
  // unique, so no two entries tie.
  std::sort(hits.begin(), hits.end(), [](const DrawnGraphic* a, const DrawnGraphic* b) {
    if (a->layerIndex != b->layerIndex) return a->layerIndex > b->layerIndex;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->drawIndex > b->drawIndex;
  });
  return hits;
}

std::vector<const DrawnGraphic*> UiSystem::VisibleTexts(const Canvas* only) {
  UpdateCanvases();
  std::vector<const DrawnGraphic*> texts;
  for (const DrawnGraphic& d : drawn_) {
    auto* text = dynamic_cast<TextGraphic*>(d.graphic);
    if (!text || text->text().empty() || d.alpha <= 0) continue;
    if (d.clipped && Rect::Intersect(d.clip, d.screenRect).width <= 0) continue;
    // A root canvas matches the texts of its nested canvases as well; a nested one matches only
    // the texts directly under it.
    if (only && d.canvas->rootCanvas() != only && d.canvas != only) continue;
    texts.push_back(&d);
  }
  // Back to front, the reverse of Raycast.
  std::stable_sort(texts.begin(), texts.end(), [](const DrawnGraphic* a, const DrawnGraphic* b) {
    if (a->layerIndex != b->layerIndex) return a->layerIndex < b->layerIndex;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->drawIndex < b->drawIndex;
  });
  return texts;
}

void UiSystem::AddEventSystem(EventSystem& system) { systems_.emplace_back(&system); }

void UiSystem::RemoveEventSystem(EventSystem& system) {
  // Entries whose event system has died are dropped along the way.
  std::erase_if(systems_, [&](const Ref<EventSystem>& r) { return !r.IsAlive() || r.Get() == &system; });
}

EventSystem* UiSystem::currentEventSystem() const {
  for (const Ref<EventSystem>& r : systems_) {
    if (EventSystem* s = r.Get()) return s;
  }
  return nullptr;
}

void UiSystem::PreFrame() {
  EventSystem* system = currentEventSystem();
  if (system == nullptr || !system->isActiveAndEnabled()) return;
  UpdateCanvases();
  pointers_->Process(*system, *this, engine_.Extension<InputSystem>().state());
}

void UiSystem::Draw() { UpdateCanvases(); }

int Screen::width() { return static_cast<int>(UiSystem::Current().screenSize().x); }
int Screen::height() { return static_cast<int>(UiSystem::Current().screenSize().y); }
float Screen::dpi() { return UiSystem::Current().dpi(); }
void Screen::SetResolution(int width, int height) {
  UiSystem::Current().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace engine
