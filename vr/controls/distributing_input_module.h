// An input module that lets every input module of the event system deliver its events in the same frame.
#pragma once

#include "engine/ui/input_module.h"

namespace KestrionCommons::Vr::Utils {

// Makes itself the current module at the front of the list, then processes all the others in list order.
class DistributingInputModule : public engine::BaseInputModule {
 public:
  void UpdateModule() override;
  void Process() override;
};

}  // namespace KestrionCommons::Vr::Utils
