/*
 * Keeps the selected object and picks, frame by frame, the input module that turns input into UI
 * events. Enabling registers the component with the UI system and collects its modules; RunModules
 * then updates them, chooses one, switches to it through ChangeEventModule and lets it process.
 * Modules are held by reference and checked for life, since handlers and updates can destroy them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/standalone_input_module.h"
#include "engine/ui/system.h"

namespace engine {

EventSystem* EventSystem::current() { return UiSystem::Current().currentEventSystem(); }

void EventSystem::OnEnable() {
  UiSystem::Current().AddEventSystem(*this);
  UpdateModules();
}

void EventSystem::OnDisable() { UiSystem::Current().RemoveEventSystem(*this); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  // While the handlers below run, a nested call to change the selection is ignored, so OnDeselect
  // and OnSelect cannot recurse into here.
  if (selecting_ || object == selected_.Get()) return;
  selecting_ = true;
  SceneObject* old = selected_.Get();
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // Stored between the two calls: OnDeselect still sees the old object as selected, OnSelect
  // already sees the new one.
  selected_ = Ref<SceneObject>(object);
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return std::any_of(modules_.begin(), modules_.end(), [pointerId](const Ref<BaseInputModule>& m) {
    return m.IsAlive() && m->IsPointerOverGameObject(pointerId);
  });
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
  BaseInputModule* old = current_.Get();
  if (old == module) return;
  if (old) old->DeactivateModule();
  current_ = Ref<BaseInputModule>(module);
  if (module) module->ActivateModule();
}

void EventSystem::UpdateModules() {
  modules_.clear();
  for (BaseInputModule* m : sceneObject().GetComponents<BaseInputModule>()) {
    if (m->isActiveAndEnabled()) modules_.emplace_back(m);
  }
}

void EventSystem::ForgetModule(const BaseInputModule& module) {
  std::erase_if(modules_, [&](const Ref<BaseInputModule>& m) { return !m.IsAlive() || m.Get() == &module; });
  // The reference is dropped without calling DeactivateModule on the departing module.
  if (current_.Get() == &module) current_.Reset();
}

void EventSystem::RunModules() {
  if (!defaultModuleAdded_) {
    defaultModuleAdded_ = true;
    if (sceneObject().GetComponents<BaseInputModule>().empty()) sceneObject().AddComponent<StandaloneInputModule>();
  }
  // Iterates over a copy, because an update may change the module list and invalidate iterators
  // into it.
  std::vector<Ref<BaseInputModule>> updating = modules_;
  for (const Ref<BaseInputModule>& m : updating) {
    if (m.IsAlive() && m->isActiveAndEnabled()) m->UpdateModule();
  }
  // A module may have rearranged the list while updating: choose from the list as it is now.
  std::erase_if(modules_, [](const Ref<BaseInputModule>& m) { return !m.IsAlive(); });
  auto listed = [this](const BaseInputModule* module) {
    return std::any_of(modules_.begin(), modules_.end(), [module](const Ref<BaseInputModule>& m) { return m.Get() == module; });
  };
  BaseInputModule* chosen = nullptr;
  for (const Ref<BaseInputModule>& m : modules_) {
    if (m->IsModuleSupported() && m->ShouldActivateModule()) {
      chosen = m.Get();
      break;
    }
  }
  // The fallback applies just when the current module is no longer listed; a listed one stays
  // current even if no module asks to be activated.
  if (chosen == nullptr && !listed(current_.Get())) {
    for (const Ref<BaseInputModule>& m : modules_) {
      if (m->IsModuleSupported()) {
        chosen = m.Get();
        break;
      }
    }
  }
  if (chosen) ChangeEventModule(chosen);
  if (BaseInputModule* module = current_.Get(); module && listed(module) && module->isActiveAndEnabled()) module->Process();
}

void EventSystem::Fields(FieldVisitor& v) {
  v.Field("pixelDragThreshold", pixelDragThreshold);
  v.Field("sendNavigationEvents", sendNavigationEvents);
}

}  // namespace engine
