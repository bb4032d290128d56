#include "engine/ui/event_system.h"

#include "engine/ui/pointer_processor.h"
#include "engine/ui/system.h"

namespace engine {

EventSystem* EventSystem::current() { return UiSystem::Current().currentEventSystem(); }

void EventSystem::OnEnable() { UiSystem::Current().AddEventSystem(*this); }
void EventSystem::OnDisable() { UiSystem::Current().RemoveEventSystem(*this); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selecting_ || object == selected_.Get()) return;
  selecting_ = true;
  SceneObject* old = selected_.Get();
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = Ref<SceneObject>(object);
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = UiSystem::Current().pointers().Find(pointerId);
  return data && data->pointerEnter.IsAlive();
}

void EventSystem::Fields(FieldVisitor& v) {
  v.Field("pixelDragThreshold", pixelDragThreshold);
  v.Field("sendNavigationEvents", sendNavigationEvents);
}

}  // namespace engine
