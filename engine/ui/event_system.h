// The event system: pointers, selection and event routing to widgets.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/input_module.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {

class Graphic;

// One pointer (the mouse or a finger) as the event system tracks it.
struct PointerEventData {
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;  // -1 the mouse's left button (-2 right, -3 middle); fingers by their id
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Ref<SceneObject> pointerEnter;     // the object the pointer is over
  Ref<SceneObject> pointerPress;     // the object that took the press (and may get the click)
  Ref<SceneObject> rawPointerPress;  // the object hit at the press
  Ref<SceneObject> pointerDrag;      // the object that takes the drag
  Ref<SceneObject> pointerCurrentRaycast;
  std::vector<Ref<SceneObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// The events a component can take: implement the interface and the event system calls it on every
// active and enabled component of the object it picks.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
// Called every frame on the selected object (text fields read the keys here).
struct IUpdateSelectedHandler { virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected() = 0; };

// The first object from `start` upwards with an active, enabled component taking H (or null).
template <class H> SceneObject* GetEventHandler(SceneObject* start);
// Calls `call` on every active, enabled component of `object` taking H; false when there is none.
template <class H, class F> bool Execute(SceneObject* object, F&& call);
// Execute on the first object from `start` upwards that takes H; that object, or null.
template <class H, class F> SceneObject* ExecuteHierarchy(SceneObject* start, F&& call) {
  SceneObject* target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, call);
  return target;
}

// The scene's event system: its input modules turn input into events on the UI elements that take them,
// and it keeps the selected object. One is current; without one the UI takes no input. An event system
// without any input module gets the standalone (mouse and touch) module in its first frame, so a scene
// that lists only the event system takes mouse and touch.
class EventSystem : public Component {
 public:
  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  static EventSystem* current();

  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(SceneObject* object);
  // Whether any module's pointer of that id is over a UI element.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // The module whose Process runs each frame.
  BaseInputModule* currentInputModule() const { return current_.Get(); }
  void ChangeEventModule(BaseInputModule* module);
  // Rebuilds the module list from the active, enabled modules on this object, in component order.
  void UpdateModules();
  const std::vector<Ref<BaseInputModule>>& systemInputModules() const { return modules_; }
  void SetSystemInputModules(std::vector<Ref<BaseInputModule>> modules) { modules_ = std::move(modules); }
  // The UI's step at the start of every frame: updates every module, then the first supported one that
  // wants to be active becomes current (else the first supported one), and the current one processes.
  void RunModules();
  // A module that is going away.
  void ForgetModule(const BaseInputModule& module);

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<Ref<BaseInputModule>> modules_;
  Ref<BaseInputModule> current_;
  bool defaultModuleAdded_ = false;
};

template <class H> SceneObject* GetEventHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) {
    for (Component* c : o->components()) {
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

template <class H, class F> bool Execute(SceneObject* object, F&& call) {
  if (object == nullptr) return false;
  std::vector<Ref<Component>> targets;
  for (Component* c : object->components()) {
    if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) targets.emplace_back(c);
  }
  for (const Ref<Component>& t : targets) {
    Component* c = t.Get();
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
  return !targets.empty();
}

}  // namespace engine
