// The sync host's component types, by the names scene data uses.
#pragma once

#include "engine/data/type_registry.h"

namespace KestrionCommons::SyncHost {

void RegisterSyncHostTypes(engine::TypeRegistry& registry);

}  // namespace KestrionCommons::SyncHost
