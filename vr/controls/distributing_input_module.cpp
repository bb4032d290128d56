/*
 * Takes the place of the event system's single active input module and passes each processing call
 * on to the other modules, so that several kinds of input work side by side.
 */
#include "vr/controls/distributing_input_module.h"

#include <algorithm>
#include <vector>

#include "engine/ui/event_system.h"

namespace KestrionCommons::Vr::Utils {

void DistributingInputModule::UpdateModule() {
  engine::EventSystem* system = eventSystem();
  if (system == nullptr) return;
  system->ChangeEventModule(this);
  system->UpdateModules();
  std::vector<engine::Ref<engine::BaseInputModule>> modules = system->systemInputModules();
  auto self = std::find_if(modules.begin(), modules.end(), [this](const auto& m) { return m.Get() == this; });
  // Moves only this module and keeps the order of the rest: pointer, this, touch becomes this,
  // pointer, touch.
  if (self != modules.end()) std::rotate(modules.begin(), self, self + 1);
  system->SetSystemInputModules(std::move(modules));
}

void DistributingInputModule::Process() {
  engine::EventSystem* system = eventSystem();
  if (system == nullptr) return;
  // A copy: a module may change the list while it processes.
  const std::vector<engine::Ref<engine::BaseInputModule>> modules = system->systemInputModules();
  for (const auto& module : modules) {
    // Skipping itself keeps Process from calling itself without end.
    if (module.Get() != this && module) module->Process();
  }
}

}  // namespace KestrionCommons::Vr::Utils
