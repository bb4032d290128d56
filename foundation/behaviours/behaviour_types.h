// Scene data names of the small behaviours scenes put on their objects.
#pragma once

#include "engine/data/type_registry.h"

namespace KestrionCommons::Utils {

void RegisterBehaviourTypes(engine::TypeRegistry& registry);

}  // namespace KestrionCommons::Utils
