// Scene data names of the VR controls, their drivers and the scenario scene scripts.
#pragma once

#include "engine/data/type_registry.h"

namespace KestrionCommons::Vr {

void RegisterVrTypes(engine::TypeRegistry& registry);

}  // namespace KestrionCommons::Vr
